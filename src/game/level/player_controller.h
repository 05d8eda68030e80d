// PlayerController: the hero of the platform levels, on the entity tagged
// "Player". It wears the outfit chosen in the shop, runs relative to the main
// camera from the steering stick, jumps on the jump button, and turns its
// trigger contacts into crystals, deaths, the win, platform rides and crates.
#pragma once
#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/rigid_body.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"
#include "engine/scene/template.h"
#include "engine/ui/joystick.h"

namespace game {

class GameController;

class PlayerController : public engine::Component {
public:
    // Stick deflections (largest of the two axes, strictly beyond) that lift
    // the walk to the medium walk and to the run.
    static constexpr float kMediumThreshold = 0.35f;
    static constexpr float kRunThreshold = 0.55f;
    static constexpr float kWalkFactor = 0.45f;
    static constexpr float kMediumFactor = 0.65f;
    // How long a jump locks the next one.
    static constexpr float kJumpLock = 0.8f;
    static constexpr float kPickupHeight = 2.25f;
    static constexpr float kWinnerHeight = 3.25f;

    engine::ComponentRef<engine::RigidBody> rb;
    // The base speed; from the first frame with the stick deflected, the current speed.
    float speed = 5.0f;
    float speedMultiplier = 1.0f;
    float jumpAmount = 5.0f;
    float walkSpeed = 0.0f;
    float mediumWalkSpeed = 0.0f;
    float runSpeed = 0.0f;
    // Plays "Run", "Idle" and "Jump" on the Red model.
    engine::ComponentRef<engine::ClipPlayer> animationSelecter;
    // The Red model is driven by clips, every other one by its state machine.
    bool redAnimatorBool = false;
    engine::ComponentRef<engine::Animator> batAnimator;
    engine::ComponentRef<engine::Animator> druidAnimator;
    engine::ComponentRef<engine::Animator> knightAnimator;
    engine::ComponentRef<engine::Animator> werewolfAnimator;
    engine::ComponentRef<engine::Animator> wizardAnimator;
    // Empty while the Red model is worn.
    engine::ComponentRef<engine::Animator> animatorInUse;
    engine::EntityRef redObject, batObject, druidObject, knightObject, werewolfObject, wizardObject;
    // The primary pointer is held on the screen (a finger on the jump button counts).
    bool isWalking = false;
    engine::ComponentRef<engine::Joystick> floatingJoystick;
    engine::ComponentRef<GameController> gameController;
    engine::ComponentRef<engine::AudioSource> jewelSound, floorSound, hurtSound, jumpSound, walkingSound;
    // Cloned where an enemy's volume hit the hero.
    engine::TemplateRef destroyPlayerAudio;
    engine::EntityRef footSteps;
    // The jump lock, cleared 0.8 s after the jump that set it.
    bool resetJumpBool = false;
    bool isJumping = false;
    engine::TemplateRef gameOverPoofObject;
    engine::TemplateRef splashGameOverObject;
    engine::TemplateRef pickupStarObject;
    engine::TemplateRef winnerGameOverObject;
    engine::ComponentRef<engine::AudioListener> mainCamListener;
    int32_t currentOutfitNumber = 0;
    engine::EntityRef jumpVFXRedPlayer, jumpVFXBat, jumpVFXDruid, jumpVFXKnight, jumpVFXWerewolf, jumpVFXWizard;
    // The main camera, whose orientation makes the steering camera-relative.
    engine::EntityRef camTransform;

    static void Describe(engine::Schema<PlayerController>& s);

    void OnCreate() override;
    void Update() override;
    // Before each physics step: the body keeps only its vertical speed.
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Entity& other) override;
    void OnTriggerExit(engine::Entity& other) override;

    // Jump button.
    void JumpPlayer();
    // After a revive: clears a jump lock left from before the death, 0.8 s on,
    // and stops walking if the pointer was lifted while the hero was gone.
    void ResetJumpRevive();

    void PlayWalkingAudio();
    // Stops the footstep loop: the hero stopped walking, died or finished.
    void StopWalkingAudio();
    void SpawnJumpEffect();
    engine::Routine ResetJump();

    // The speed factor of a stick deflection (0 at rest, then 0.45, 0.65, 1)
    // and whether it counts as running / sprinting.
    static float SpeedFactorFor(float x, float y);
    // The hero's world move direction for stick (x, y) under a camera turned
    // by `camera`: the stick turned by the camera and flattened, not renormalised.
    static glm::vec3 SteeringDirection(float x, float y, const glm::quat& camera);

private:
    engine::Animator* AnimatorInUse() const { return redAnimatorBool ? nullptr : animatorInUse.Get(); }
    // The deadly contacts share this tail: listener on, the game told, hero gone.
    void Die(const engine::Entity* hitBy, engine::ComponentRef<engine::AudioSource>& sound,
             const engine::TemplateRef& effect, bool effectTurnsWithHero);
    void CloneAt(const engine::TemplateRef& t, const glm::vec3& pos);
    void CloneAt(const engine::TemplateRef& t, const glm::vec3& pos, const glm::quat& rot);
};

}  // namespace game
