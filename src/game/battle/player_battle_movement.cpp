#include "game/battle/player_battle_movement.h"

#include <cmath>

#include "engine/platform/clock.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/store/store.h"
#include "engine/ui/ui_service.h"
#include "game/battle/game_controller_battle.h"
#include "game/core/author_refs.h"
#include "game/core/tags.h"
#include "game/core/effect_pool.h"
#include "game/core/progress_keys.h"

namespace game {

void PlayerBattleMovement::Describe(engine::Schema<PlayerBattleMovement>& s) {
    s.Field("gameController", &PlayerBattleMovement::gameController);
    s.Field("totalHp", &PlayerBattleMovement::totalHp);
    s.Field("hpObjects", &PlayerBattleMovement::hpObjects);
    s.Field("shieldObject", &PlayerBattleMovement::shieldObject);
    s.Field("speed", &PlayerBattleMovement::speed);
    s.Field("speedMultiplier", &PlayerBattleMovement::speedMultiplier);
    s.Field("jumpAmount", &PlayerBattleMovement::jumpAmount);
    s.Field("rotateToTargetBool", &PlayerBattleMovement::rotateToTargetBool);
    s.Field("floatingJoystick", &PlayerBattleMovement::floatingJoystick);
    s.Field("rotateTarget", &PlayerBattleMovement::rotateTarget);
    s.Field("animationSelecter", &PlayerBattleMovement::animationSelecter);
    s.Field("batAnimator", &PlayerBattleMovement::batAnimator);
    s.Field("druidAnimator", &PlayerBattleMovement::druidAnimator);
    s.Field("knightAnimator", &PlayerBattleMovement::knightAnimator);
    s.Field("werewolfAnimator", &PlayerBattleMovement::werewolfAnimator);
    s.Field("wizardAnimator", &PlayerBattleMovement::wizardAnimator);
    s.Field("redObject", &PlayerBattleMovement::redObject);
    s.Field("batObject", &PlayerBattleMovement::batObject);
    s.Field("druidObject", &PlayerBattleMovement::druidObject);
    s.Field("knightObject", &PlayerBattleMovement::knightObject);
    s.Field("werewolfObject", &PlayerBattleMovement::werewolfObject);
    s.Field("wizardObject", &PlayerBattleMovement::wizardObject);
    s.Field("footSteps", &PlayerBattleMovement::footSteps);
    s.Field("minusHpEffect", &PlayerBattleMovement::minusHpEffect);
    s.Field("healEffect", &PlayerBattleMovement::healEffect);
    s.Field("gameOverEffect", &PlayerBattleMovement::gameOverEffect);
    s.Field("reviveEffect", &PlayerBattleMovement::reviveEffect);
    s.Field("jumpVFXRedPlayer", &PlayerBattleMovement::jumpVFXRedPlayer);
    s.Field("jumpVFXBat", &PlayerBattleMovement::jumpVFXBat);
    s.Field("jumpVFXDruid", &PlayerBattleMovement::jumpVFXDruid);
    s.Field("jumpVFXKnight", &PlayerBattleMovement::jumpVFXKnight);
    s.Field("jumpVFXWerewolf", &PlayerBattleMovement::jumpVFXWerewolf);
    s.Field("jumpVFXWizard", &PlayerBattleMovement::jumpVFXWizard);
    s.Field("walkingSound", &PlayerBattleMovement::walkingSound);
    s.Field("jumpSound", &PlayerBattleMovement::jumpSound);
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
    rb = GetEntity().Get<engine::RigidBody>();
    Show(footSteps, false);
    if (engine::Entity* cam = GetScene().FindByUniqueName(tags::kMainCamera)) {
        mainCamListener = cam->Get<engine::AudioListener>();
        if (engine::AudioListener* l = mainCamListener.Get()) l->SetEnabled(false);
    }
    runSpeed = speed;
    walkSpeed = speed * kWalkFactor;
    mediumWalkSpeed = speed * kMediumFactor;

    int32_t outfit = 0;
    if (auto* store = GetRuntime().Find<engine::KeyValueStore>()) outfit = store->GetInt(keys::kPlayerOutfit);
    const engine::EntityRef models[6] = {redObject, batObject, druidObject, knightObject, werewolfObject, wizardObject};
    const engine::ComponentRef<engine::Animator> animators[6] = {
        {}, batAnimator, druidAnimator, knightAnimator, werewolfAnimator, wizardAnimator};
    if (outfit >= 0 && outfit <= 5) {
        if (outfit == 0)
            redAnimatorBool = true;
        else
            animatorInUse = animators[outfit];
        for (int i = 0; i < 6; ++i) Show(models[i], i == outfit);
    } else {
        // A number the shop never writes (a damaged save): the scene's
        // models stay as authored, and the hero plays on without clips.
        Log().Write("PlayerBattleMovement: \"PlayerOutfit\" holds " + std::to_string(outfit) +
                    "; no outfit switched");
    }
    currentOutfitNumber = outfit;
    for (const engine::EntityRef* e : {&minusHpEffect, &healEffect, &gameOverEffect, &reviveEffect, &shieldObject,
                                       &jumpVFXRedPlayer, &jumpVFXBat, &jumpVFXDruid, &jumpVFXKnight, &jumpVFXWerewolf,
                                       &jumpVFXWizard})
        WarmUp(*e);
}

bool PlayerBattleMovement::GameIsOver() const {
    const GameControllerBattle* gc = gameController.Get();
    return gc != nullptr && gc->isGameOver;
}

float PlayerBattleMovement::SpeedFactorFor(float x, float y) {
    const float m = std::max(std::fabs(x), std::fabs(y));
    if (m > kRunThreshold) return 1.0f;
    if (m > kMediumThreshold) return kMediumFactor;
    if (m > 0.0f) return kWalkFactor;
    return 0.0f;
}

void PlayerBattleMovement::Update() {
    if (GameIsOver()) return;
    auto* ui = GetRuntime().Find<engine::Ui>();
    if (ui != nullptr && ui->PrimaryDown()) {
        isWalking = true;
        Show(footSteps, true);
    }
    float x = 0.0f, y = 0.0f;
    if (engine::Joystick* j = floatingJoystick.Get()) {
        x = j->Horizontal();
        y = j->Vertical();
    }
    const float m = std::max(std::fabs(x), std::fabs(y));
    engine::Animator* anim = redAnimatorBool ? nullptr : animatorInUse.Get();
    if (m > 0.0f) speed = walkSpeed;
    if (m > kMediumThreshold) speed = mediumWalkSpeed;
    if (anim != nullptr) anim->SetBool("isRun", m > kMediumThreshold);
    if (m > kRunThreshold) speed = runSpeed;
    if (anim != nullptr) anim->SetBool("isSprint", m > kRunThreshold);

    if (m > 0.0f)
        GetEntity().Translate(glm::vec3(x, 0.0f, y) * (Clock().FrameTime() * speed * speedMultiplier));
    RotateToTarget();

    if (ui != nullptr && ui->PrimaryUp()) {
        isWalking = false;
        Show(footSteps, false);
    }
    if (isJumping) return;
    engine::ClipPlayer* clips = redAnimatorBool ? animationSelecter.Get() : nullptr;
    if (isWalking) {
        if (clips != nullptr) clips->Play("Run");
        PlayWalkingAudio();
    } else {
        if (clips != nullptr) clips->Play("Idle");
        if (engine::AudioSource* w = walkingSound.Get()) w->Stop();
    }
}

void PlayerBattleMovement::RotateToTarget() {
    if (!rotateToTargetBool) return;
    engine::Entity* target = rotateTarget.Get();
    if (target == nullptr) return;
    engine::Entity& self = GetEntity();
    // A target straight above or at the hero gives no heading; keep the last one.
    const glm::vec3 d = target->Position() - self.Position();
    if (d.x * d.x + d.z * d.z < 1e-8f) return;
    self.LookAt(target->Position());
}

void PlayerBattleMovement::PlayWalkingAudio() {
    engine::AudioSource* w = walkingSound.Get();
    if (w != nullptr && !w->IsPlaying()) w->Play();
}

void PlayerBattleMovement::JumpPlayer() {
    // A dead hero is an inactive entity: a press then would lock the jump with
    // no routine left to free it and bank an impulse for the revive.
    if (!GetEntity().ActiveInHierarchy()) return;
    if (resetJumpBool) return;
    resetJumpBool = true;
    Play(jumpSound);
    isJumping = true;
    if (redAnimatorBool) {
        if (engine::ClipPlayer* clips = animationSelecter.Get()) clips->Play("Jump");
    } else if (engine::Animator* a = animatorInUse.Get()) {
        a->SetTrigger("isJump");
    }
    if (engine::RigidBody* body = rb.Get()) body->AddImpulse(glm::vec3(0.0f, jumpAmount, 0.0f));
    SpawnJumpEffect();
    StartRoutine(ResetJump());
}

void PlayerBattleMovement::SpawnJumpEffect() {
    const engine::EntityRef effects[6] = {jumpVFXRedPlayer, jumpVFXBat,      jumpVFXDruid,
                                          jumpVFXKnight,    jumpVFXWerewolf, jumpVFXWizard};
    if (currentOutfitNumber < 0 || currentOutfitNumber > 5) return;
    if (engine::Entity* e = effects[currentOutfitNumber].Get()) {
        // Shown again from its start when the last puff is still playing.
        if (e->ActiveSelf()) e->SetActive(false);
        e->SetActive(true);
    }
}

engine::Routine PlayerBattleMovement::ResetJump() {
    co_await engine::Wait{kJumpLock};
    resetJumpBool = false;
    isJumping = false;
}

void PlayerBattleMovement::OnTriggerEnter(engine::Entity& other) {
    if (!other.CompareTag(tags::kSpikes) || !canTakeDamage) return;
    // A contact in the step of the death finds the hero gone.
    if (!GetEntity().ActiveInHierarchy()) return;
    canTakeDamage = false;
    StartRoutine(PlayerTakesDamage());
    MinusHpPlayer(-1);
}

engine::Routine PlayerBattleMovement::PlayerTakesDamage() {
    Show(shieldObject, true);
    co_await engine::Wait{kShieldTime};
    canTakeDamage = true;
    Show(shieldObject, false);
}

PlayerBattleMovement::Icons PlayerBattleMovement::IconsFor(int32_t hp) {
    if (hp >= 4) return {false, {false, false, false}};
    return {true, {hp >= 1, hp >= 2, hp >= 3}};
}

void PlayerBattleMovement::MinusHpPlayer(int32_t changeAmount) {
    const int64_t hp = int64_t(totalHp) + changeAmount;
    totalHp = static_cast<int32_t>(std::clamp<int64_t>(hp, INT32_MIN, INT32_MAX));
    if (changeAmount < 0) {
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
    self.SetActive(false);
}

void PlayerBattleMovement::DecreaseHpPlayer() {
    // A hit that lands on a hero already down (two projectiles in one step)
    // must not end the battle a second time.
    if (!GetEntity().ActiveInHierarchy()) return;
    MinusHpPlayer(-1);
}

void PlayerBattleMovement::RevivedPlayerSetHpToMax() {
    totalHp = kReviveHp;
    engine::Entity& self = GetEntity();
    if (engine::Entity* effect = reviveEffect.Get()) {
        effect->SetPosition(self.Position());
        if (effect->ActiveSelf()) effect->SetActive(false);
        effect->SetActive(true);
    }
    if (engine::AudioListener* l = mainCamListener.Get()) l->SetEnabled(false);
    MinusHpPlayer(0);
    StartRoutine(PlayerTakesDamage());
}

}  // namespace game
