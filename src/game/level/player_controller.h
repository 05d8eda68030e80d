// PlayerController: the hero of the platform levels, on the entity tagged
// "Player". Beside what every hero does (HeroMotion: the outfit, the speeds,
// the footsteps, the jump), it runs relative to the main camera from the
// steering stick, and turns its trigger contacts into crystals, deaths, the
// win, platform rides and crates.
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/audio/audio_source.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"
#include "engine/scene/template.h"
#include "game/core/hero_motion.h"
#include "game/level/level_hero.h"

namespace game {

class GameController;

class PlayerController : public HeroMotion, public LevelHero {
public:
    static constexpr float kPickupHeight = 2.25f;
    static constexpr float kWinnerHeight = 3.25f;

    PlayerController() : HeroMotion(5.0f, 5.0f) {}

    // --- author fields
    engine::ComponentRef<engine::AudioSource> jewelSound, floorSound, hurtSound;
    // Cloned where an enemy's volume hit the hero.
    engine::TemplateRef destroyPlayerAudio;
    engine::TemplateRef gameOverPoofObject;
    engine::TemplateRef splashGameOverObject;
    engine::TemplateRef pickupStarObject;
    engine::TemplateRef winnerGameOverObject;

    // --- state
    engine::ComponentRef<GameController> gameController;
    // The main camera, whose orientation makes the steering camera-relative.
    engine::EntityRef camTransform;

    static constexpr std::string_view kTypeName = "PlayerController";
    static void Describe(engine::Schema<PlayerController>& s);

    void OnCreate() override;
    void Update() override;
    // Before each physics step: the body keeps only its vertical speed.
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Entity& other) override;
    void OnTriggerExit(engine::Entity& other) override;

    // After a revive: clears a jump lock left from before the death, 0.8 s on,
    // and stops walking if the pointer was lifted while the hero was gone.
    void ResetJumpRevive();
    // LevelHero: the level controller's revive.
    void Revived() override { ResetJumpRevive(); }

    // The hero's world move direction for stick (x, y) under a camera turned
    // by `camera`: the stick turned by the camera and flattened, not renormalised.
    static glm::vec3 SteeringDirection(float x, float y, const glm::quat& camera);

private:
    // The deadly contacts share this tail: listener on, the game told, hero gone.
    void Die(const engine::Entity* hitBy, engine::ComponentRef<engine::AudioSource>& sound,
             const engine::TemplateRef& effect, bool effectTurnsWithHero);
    void CloneAt(const engine::TemplateRef& t, const glm::vec3& pos);
    void CloneAt(const engine::TemplateRef& t, const glm::vec3& pos, const glm::quat& rot);
};

}  // namespace game
