// PlayerBattleMovement: the battle hero on the entity tagged "Player". Beside
// what every hero does (HeroMotion: the outfit, the speeds, the footsteps, the
// jump), it steers over the arena along the world's axes from the stick, keeps
// facing its target, and keeps three hit points shown as icons:
// a "Spikes" volume costs one and shields the hero for 2 s, a projectile costs
// one whatever the shield, the last one hands the battle to the controller.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/routine/routine.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"
#include "game/core/hero_motion.h"

namespace game {

class GameControllerBattle;

class PlayerBattleMovement : public HeroMotion {
public:
    static constexpr float kShieldTime = 2.0f;
    static constexpr int32_t kReviveHp = 3;

    PlayerBattleMovement() : HeroMotion(6.0f, 6.5f) {}

    // --- author fields
    engine::ComponentRef<GameControllerBattle> gameController;
    int32_t totalHp = 3;
    std::vector<engine::EntityRef> hpObjects;
    engine::EntityRef shieldObject;
    bool rotateToTargetBool = true;
    engine::EntityRef rotateTarget;
    engine::EntityRef minusHpEffect, healEffect;
    engine::EntityRef gameOverEffect, reviveEffect;
    engine::ComponentRef<engine::AudioSource> hurtSound, healSound;

    // --- state
    bool canTakeDamage = true;

    static constexpr std::string_view kTypeName = "PlayerBattleMovement";
    static void Describe(engine::Schema<PlayerBattleMovement>& s);

    void OnCreate() override;
    void Update() override;
    void OnTriggerEnter(engine::Entity& other) override;

    void RotateToTarget();
    engine::Routine PlayerTakesDamage();
    void MinusHpPlayer(int32_t changeAmount);
    // A projectile's hit: one hit point, shield or not.
    void DecreaseHpPlayer();
    void RevivedPlayerSetHpToMax();

    // Which icons show at `hp` hit points (first to third); nothing changes above 3.
    struct Icons {
        bool change;
        bool shown[3];
    };
    static Icons IconsFor(int32_t hp);

private:
    bool GameIsOver() const;
};

}  // namespace game
