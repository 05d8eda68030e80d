// PlayerBattleMovement: the battle hero on the entity tagged "Player". It
// steers over the arena along the world's axes from the stick, keeps facing
// its target, jumps on the jump button (no ground test, a 0.8 s lock), wears
// the outfit chosen in the shop, and keeps three hit points shown as icons:
// a "Spikes" volume costs one and shields the hero for 2 s, a projectile costs
// one whatever the shield, the last one hands the battle to the controller.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/rigid_body.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"
#include "engine/ui/joystick.h"

namespace game {

class GameControllerBattle;

class PlayerBattleMovement : public engine::Component {
public:
    static constexpr float kMediumThreshold = 0.35f;
    static constexpr float kRunThreshold = 0.55f;
    static constexpr float kWalkFactor = 0.45f;
    static constexpr float kMediumFactor = 0.65f;
    static constexpr float kJumpLock = 0.8f;
    static constexpr float kShieldTime = 2.0f;
    static constexpr int32_t kReviveHp = 3;

    // --- author fields
    engine::ComponentRef<GameControllerBattle> gameController;
    int32_t totalHp = 3;
    std::vector<engine::EntityRef> hpObjects;
    engine::EntityRef shieldObject;
    float speed = 6.0f;
    float speedMultiplier = 1.0f;
    float jumpAmount = 6.5f;
    bool rotateToTargetBool = true;
    engine::ComponentRef<engine::Joystick> floatingJoystick;
    engine::EntityRef rotateTarget;
    engine::ComponentRef<engine::ClipPlayer> animationSelecter;
    engine::ComponentRef<engine::Animator> batAnimator, druidAnimator, knightAnimator, werewolfAnimator,
        wizardAnimator;
    engine::EntityRef redObject, batObject, druidObject, knightObject, werewolfObject, wizardObject;
    engine::EntityRef footSteps;
    engine::EntityRef minusHpEffect, healEffect;
    engine::EntityRef gameOverEffect, reviveEffect;
    engine::EntityRef jumpVFXRedPlayer, jumpVFXBat, jumpVFXDruid, jumpVFXKnight, jumpVFXWerewolf, jumpVFXWizard;
    engine::ComponentRef<engine::AudioSource> walkingSound, jumpSound, hurtSound, healSound;

    // --- state
    bool canTakeDamage = true;
    float walkSpeed = 0.0f, mediumWalkSpeed = 0.0f, runSpeed = 0.0f;
    bool isWalking = false;
    bool redAnimatorBool = false;
    engine::ComponentRef<engine::Animator> animatorInUse;
    bool resetJumpBool = false;
    bool isJumping = false;
    int32_t currentOutfitNumber = 0;
    engine::ComponentRef<engine::RigidBody> rb;
    engine::ComponentRef<engine::AudioListener> mainCamListener;

    static void Describe(engine::Schema<PlayerBattleMovement>& s);

    void OnCreate() override;
    void Update() override;
    void OnTriggerEnter(engine::Entity& other) override;

    void RotateToTarget();
    void PlayWalkingAudio();
    // Jump button.
    void JumpPlayer();
    void SpawnJumpEffect();
    engine::Routine ResetJump();
    engine::Routine PlayerTakesDamage();
    void MinusHpPlayer(int32_t changeAmount);
    // A projectile's hit: one hit point, shield or not.
    void DecreaseHpPlayer();
    void RevivedPlayerSetHpToMax();

    // The speed factor of a stick deflection: 0 at rest, 0.45 beyond 0, 0.65
    // beyond 0.35, 1 beyond 0.55, by the larger of the two axes.
    static float SpeedFactorFor(float x, float y);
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
