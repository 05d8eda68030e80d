/*
 * Moves the battle hero by the stick, keeps it facing its target and carries it through damage,
 * death and revive. Update does the moving and stops while the controller's isGameOver is set.
 * Spikes come in through OnTriggerEnter and other hits through DecreaseHpPlayer, and both end in
 * MinusHpPlayer, which changes totalHp, refreshes the icons and, at zero or below, reports to the
 * controller and hides the entity. RevivedPlayerSetHpToMax reuses MinusHpPlayer and the shield
 * routine to bring the display back.
 */
#include "game/battle/player_battle_movement.h"

#include <algorithm>

#include "engine/platform/clock.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_service.h"
#include "game/battle/game_controller_battle.h"
#include "game/core/author_refs.h"
#include "game/core/tags.h"
#include "game/core/effect_pool.h"

namespace game {

void PlayerBattleMovement::Describe(engine::Schema<PlayerBattleMovement>& s) {
    DescribeHero(s);
    s.Field("gameController", &PlayerBattleMovement::gameController);
    s.Field("totalHp", &PlayerBattleMovement::totalHp);
    s.Field("hpObjects", &PlayerBattleMovement::hpObjects);
    s.Field("shieldObject", &PlayerBattleMovement::shieldObject);
    s.Field("rotateToTargetBool", &PlayerBattleMovement::rotateToTargetBool);
    s.Field("rotateTarget", &PlayerBattleMovement::rotateTarget);
    s.Field("minusHpEffect", &PlayerBattleMovement::minusHpEffect);
    s.Field("healEffect", &PlayerBattleMovement::healEffect);
    s.Field("gameOverEffect", &PlayerBattleMovement::gameOverEffect);
    s.Field("reviveEffect", &PlayerBattleMovement::reviveEffect);
    s.Field("hurtSound", &PlayerBattleMovement::hurtSound);
    s.Field("healSound", &PlayerBattleMovement::healSound);

    s.Op("JumpPlayer", &PlayerBattleMovement::JumpPlayer);
    s.Op("DecreaseHpPlayer", &PlayerBattleMovement::DecreaseHpPlayer);
    s.Op("RevivedPlayerSetHpToMax", &PlayerBattleMovement::RevivedPlayerSetHpToMax);
    s.Op("RotateToTarget", &PlayerBattleMovement::RotateToTarget);
    s.Op("PlayWalkingAudio", &PlayerBattleMovement::PlayWalkingAudio);
    s.Op("SpawnJumpEffect", &PlayerBattleMovement::SpawnJumpEffect);
}

void PlayerBattleMovement::OnCreate() {
    StartHero("PlayerBattleMovement", GetScene().FindByUniqueName(tags::kMainCamera));
    for (const engine::EntityRef* e : {&minusHpEffect, &healEffect, &gameOverEffect, &reviveEffect, &shieldObject,
                                       &jumpVFXRedPlayer, &jumpVFXBat, &jumpVFXDruid, &jumpVFXKnight, &jumpVFXWerewolf,
                                       &jumpVFXWizard})
        WarmUp(*e);
}

// Without a controller the battle counts as still running, so the hero can move.
bool PlayerBattleMovement::GameIsOver() const {
    const GameControllerBattle* gc = gameController.Get();
    return gc != nullptr && gc->isGameOver;
}

void PlayerBattleMovement::Update() {
    if (GameIsOver()) return;
    auto* ui = GetRuntime().Find<engine::Ui>();
    // The press is handled before the move and the release after it, so a press and release within
    // one frame leave walking off.
    if (ui != nullptr && ui->PrimaryDown()) SetWalking(true);
    const glm::vec2 stick = Stick();
    // The stick's y becomes movement along z, with no change in height. Scaling by frame time
    // keeps the pace even: at speed 5, multiplier 1 and a frame of 0.02 s, a full push moves the
    // hero 0.1 units.
    if (PickSpeed(stick) > 0.0f)
        GetEntity().Translate(glm::vec3(stick.x, 0.0f, stick.y) * (Clock().FrameTime() * speed * speedMultiplier));
    // Comes after the move, so the heading is taken from the new position.
    RotateToTarget();
    if (ui != nullptr && ui->PrimaryUp()) SetWalking(false);
    WalkOrIdle();
}

void PlayerBattleMovement::RotateToTarget() {
    if (!rotateToTargetBool) return;
    engine::Entity* target = rotateTarget.Get();
    if (target == nullptr) return;
    engine::Entity& self = GetEntity();
    // A target straight above or at the hero gives no heading; keep the last one.
    const glm::vec3 d = target->Position() - self.Position();
    // Compares squared lengths, so 1e-8 stands for a horizontal distance of 0.0001 units.
    if (d.x * d.x + d.z * d.z < 1e-8f) return;
    self.LookAt(target->Position());
}

void PlayerBattleMovement::OnTriggerEnter(engine::Entity& other) {
    if (!other.CompareTag(tags::kSpikes) || !canTakeDamage) return;
    // A contact in the step of the death finds the hero gone.
    if (!GetEntity().ActiveInHierarchy()) return;
    // Cleared before anything else, so further spike contacts are ignored until the shield ends.
    // The routine is started before the damage because MinusHpPlayer may hide this entity.
    canTakeDamage = false;
    StartRoutine(PlayerTakesDamage());
    MinusHpPlayer(-1);
}

// A revive runs this as well, so its end turns canTakeDamage back on even if the death left it
// off.
engine::Routine PlayerBattleMovement::PlayerTakesDamage() {
    Show(shieldObject, true);
    co_await engine::Wait{kShieldTime};
    canTakeDamage = true;
    Show(shieldObject, false);
}

// From 4 points up the icons stay as they are; below that, icon n shows while hp is at least n.
// With 2 points the result is shown, shown, hidden, and zero or less hides all three.
PlayerBattleMovement::Icons PlayerBattleMovement::IconsFor(int32_t hp) {
    if (hp >= 4) return {false, {false, false, false}};
    return {true, {hp >= 1, hp >= 2, hp >= 3}};
}

// The sign decides the kind of change: a negative amount hurts, while zero or more counts as
// healing, with its effect and sound.
void PlayerBattleMovement::MinusHpPlayer(int32_t changeAmount) {
    // Once the battle is won (the killing hit has landed) nothing hurts the
    // hero: a spell still in flight must not turn the win into a death.
    if (changeAmount < 0) {
        if (const GameControllerBattle* gc = gameController.Get(); gc != nullptr && gc->isWinner) return;
    }
    // Added in 64 bits and then clamped, so an extreme amount stops at the int32 limits instead of
    // overflowing.
    const int64_t hp = int64_t(totalHp) + changeAmount;
    totalHp = static_cast<int32_t>(std::clamp<int64_t>(hp, INT32_MIN, INT32_MAX));
    if (changeAmount < 0) {
        // Switching the effect off first makes the next line a fresh activation even when the last
        // one is still showing.
        Show(minusHpEffect, false);
        Show(minusHpEffect, true);
        Play(hurtSound);
    } else {
        Show(healEffect, false);
        Show(healEffect, true);
        Play(healSound);
    }
    const Icons icons = IconsFor(totalHp);
    if (icons.change)
        for (size_t i = 0; i < 3 && i < hpObjects.size(); ++i) Show(hpObjects[i], icons.shown[i]);
    // Everything below runs on each call that leaves totalHp at zero or less, so callers must keep
    // hits away from a hero already down. Both hit paths do so by testing ActiveInHierarchy.
    if (totalHp > 0) return;
    engine::Entity& self = GetEntity();
    if (engine::Entity* effect = gameOverEffect.Get()) {
        effect->SetPosition(self.Position());
        if (effect->ActiveSelf()) effect->SetActive(false);
        effect->SetActive(true);
    }
    // The camera hears again while the hero is gone.
    if (engine::AudioListener* l = mainCamListener.Get()) l->SetEnabled(true);
    if (GameControllerBattle* gc = gameController.Get()) gc->GameOver();
    // Hiding comes last, after the effect has taken the hero's position and the controller has
    // been told.
    self.SetActive(false);
}

void PlayerBattleMovement::DecreaseHpPlayer() {
    // A hit that lands on a hero already down (two projectiles in one step)
    // must not end the battle a second time.
    if (!GetEntity().ActiveInHierarchy()) return;
    MinusHpPlayer(-1);
}

// Does not activate the entity itself.
void PlayerBattleMovement::RevivedPlayerSetHpToMax() {
    totalHp = kReviveHp;
    engine::Entity& self = GetEntity();
    if (engine::Entity* effect = reviveEffect.Get()) {
        effect->SetPosition(self.Position());
        if (effect->ActiveSelf()) effect->SetActive(false);
        effect->SetActive(true);
    }
    if (engine::AudioListener* l = mainCamListener.Get()) l->SetEnabled(false);
    // A change of zero leaves totalHp at kReviveHp but still refreshes the icons and plays the
    // healing effect. totalHp has to be set first, or the old value would run the death steps
    // again.
    MinusHpPlayer(0);
    StartRoutine(PlayerTakesDamage());
}

}  // namespace game
