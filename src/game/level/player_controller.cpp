#include "game/level/player_controller.h"

#include <cmath>

#include "engine/platform/clock.h"
#include "engine/platform/game_math.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/store/store.h"
#include "engine/ui/ui_service.h"
#include "game/core/author_refs.h"
#include "game/core/progress_keys.h"
#include "game/core/tags.h"
#include "game/hazards/crate_script.h"
#include "game/level/game_controller.h"

namespace game {

void PlayerController::Describe(engine::Schema<PlayerController>& s) {
    s.Field("speed", &PlayerController::speed);
    s.Field("speedMultiplier", &PlayerController::speedMultiplier);
    s.Field("jumpAmount", &PlayerController::jumpAmount);
    s.Field("animationSelecter", &PlayerController::animationSelecter);
    s.Field("batAnimator", &PlayerController::batAnimator);
    s.Field("druidAnimator", &PlayerController::druidAnimator);
    s.Field("knightAnimator", &PlayerController::knightAnimator);
    s.Field("werewolfAnimator", &PlayerController::werewolfAnimator);
    s.Field("wizardAnimator", &PlayerController::wizardAnimator);
    s.Field("redObject", &PlayerController::redObject);
    s.Field("batObject", &PlayerController::batObject);
    s.Field("druidObject", &PlayerController::druidObject);
    s.Field("knightObject", &PlayerController::knightObject);
    s.Field("werewolfObject", &PlayerController::werewolfObject);
    s.Field("wizardObject", &PlayerController::wizardObject);
    s.Field("floatingJoystick", &PlayerController::floatingJoystick);
    s.Field("jewelSound", &PlayerController::jewelSound);
    s.Field("floorSound", &PlayerController::floorSound);
    s.Field("hurtSound", &PlayerController::hurtSound);
    s.Field("jumpSound", &PlayerController::jumpSound);
    s.Field("walkingSound", &PlayerController::walkingSound);
    s.Field("destroyPlayerAudio", &PlayerController::destroyPlayerAudio);
    s.Field("footSteps", &PlayerController::footSteps);
    s.Field("gameOverPoofObject", &PlayerController::gameOverPoofObject);
    s.Field("splashGameOverObject", &PlayerController::splashGameOverObject);
    s.Field("pickupStarObject", &PlayerController::pickupStarObject);
    s.Field("winnerGameOverObject", &PlayerController::winnerGameOverObject);
    s.Field("jumpVFXRedPlayer", &PlayerController::jumpVFXRedPlayer);
    s.Field("jumpVFXBat", &PlayerController::jumpVFXBat);
    s.Field("jumpVFXDruid", &PlayerController::jumpVFXDruid);
    s.Field("jumpVFXKnight", &PlayerController::jumpVFXKnight);
    s.Field("jumpVFXWerewolf", &PlayerController::jumpVFXWerewolf);
    s.Field("jumpVFXWizard", &PlayerController::jumpVFXWizard);
    s.Op("JumpPlayer", &PlayerController::JumpPlayer);
    s.Op("ResetJumpRevive", &PlayerController::ResetJumpRevive);
}

void PlayerController::OnCreate() {
    engine::Entity& self = GetEntity();
    rb = self.Get<engine::RigidBody>();
    if (engine::Entity* gc = GetScene().FindWithTag(tags::kGameController)) gameController = gc->Get<GameController>();
    Show(footSteps, false);
    {
        // The hero rides a "PlatformHor" as its child: room for him among
        // each one's children now, so that boarding one adds nothing to the heap.
        std::vector<engine::Entity*> platforms;
        GetScene().FindAllWithTag(tags::kPlatformHor, platforms);
        for (engine::Entity* p : platforms) p->ReserveChildren(p->Children().size() + 1);
    }

    engine::Entity* cam = GetScene().FindByUniqueName(tags::kMainCamera);
    if (cam == nullptr) cam = GetScene().FindWithTag(tags::kMainCamera);
    camTransform = cam;
    if (cam != nullptr) {
        mainCamListener = cam->Get<engine::AudioListener>();
        // The hero carries the listening point while it lives.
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
    }
    currentOutfitNumber = outfit;
}

float PlayerController::SpeedFactorFor(float x, float y) {
    const float m = std::max(std::fabs(x), std::fabs(y));
    if (m > kRunThreshold) return 1.0f;
    if (m > kMediumThreshold) return kMediumFactor;
    if (m != 0.0f) return kWalkFactor;
    return 0.0f;
}

glm::vec3 PlayerController::SteeringDirection(float x, float y, const glm::quat& camera) {
    glm::vec3 d = camera * glm::vec3(x, 0.0f, y);
    d.y = 0.0f;
    return d;
}

void PlayerController::Update() {
    GameController* gc = gameController.Get();
    if (gc != nullptr && gc->isGameOver) {
        // A hero that stops moving stops its footsteps with it.
        StopWalkingAudio();
        return;
    }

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

    // Each test is strict and they run in this order, so the largest
    // deflection decides; at rest the speed keeps its last value.
    engine::Animator* anim = AnimatorInUse();
    const bool medium = std::fabs(x) > kMediumThreshold || std::fabs(y) > kMediumThreshold;
    const bool run = std::fabs(x) > kRunThreshold || std::fabs(y) > kRunThreshold;
    if (x != 0.0f || y != 0.0f) speed = walkSpeed;
    if (medium) speed = mediumWalkSpeed;
    if (anim != nullptr) anim->SetBool("isRun", medium);
    if (run) speed = runSpeed;
    if (anim != nullptr) anim->SetBool("isSprint", run);

    engine::Entity& self = GetEntity();
    const glm::quat camRot = camTransform ? camTransform->Rotation() : glm::quat(1, 0, 0, 0);
    const glm::vec3 direction = SteeringDirection(x, y, camRot);
    const float step = Clock().FrameTime() * speed * speedMultiplier;
    if (direction.x != 0.0f || direction.z != 0.0f) {
        self.Translate(direction * step);
        // A zero direction has no heading to look along: the hero keeps the
        // one it had rather than snapping to face north whenever the stick rests.
        self.SetRotation(engine::LookRotation(direction, glm::vec3(0, 1, 0)));
    }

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
        StopWalkingAudio();
    }
}

void PlayerController::FixedUpdate() {
    // The stick moves the hero directly; the body is there for gravity and the
    // jump. A resting capsule's contact with the ground is solved along a
    // normal that is vertical only to within about 1e-6, and with a frictionless
    // capsule nothing takes back the sideways push: left alone it would build
    // up into a creep of a quarter unit in five minutes and carry the hero off
    // its ledge. So no sideways speed survives a step.
    engine::RigidBody* body = rb.Get();
    if (body == nullptr || body->isKinematic) return;
    const glm::vec3 v = body->Velocity();
    if (v.x != 0.0f || v.z != 0.0f) body->SetVelocity(glm::vec3(0.0f, v.y, 0.0f));
}

void PlayerController::PlayWalkingAudio() {
    engine::AudioSource* w = walkingSound.Get();
    if (w != nullptr && !w->IsPlaying()) w->Play();
}

void PlayerController::StopWalkingAudio() {
    if (engine::AudioSource* w = walkingSound.Get()) w->Stop();
}

void PlayerController::JumpPlayer() {
    // A dead hero is an inactive entity: a press then would lock the jump with
    // no routine to free it and bank an impulse that fires at the revive.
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

void PlayerController::SpawnJumpEffect() {
    const engine::EntityRef effects[6] = {jumpVFXRedPlayer, jumpVFXBat,      jumpVFXDruid,
                                          jumpVFXKnight,    jumpVFXWerewolf, jumpVFXWizard};
    if (currentOutfitNumber >= 0 && currentOutfitNumber <= 5) Show(effects[currentOutfitNumber], true);
}

engine::Routine PlayerController::ResetJump() {
    co_await engine::Wait(kJumpLock);
    resetJumpBool = false;
    isJumping = false;
}

void PlayerController::ResetJumpRevive() {
    // A finger lifted while the hero was gone went unseen: the hero walks on
    // after the revive only while the pointer is still held.
    auto* ui = GetRuntime().Find<engine::Ui>();
    if (isWalking && ui != nullptr && !ui->PrimaryHeld()) {
        isWalking = false;
        Show(footSteps, false);
    }
    StartRoutine(ResetJump());
}

void PlayerController::CloneAt(const engine::TemplateRef& t, const glm::vec3& pos) {
    if (const engine::Template* tp = t.Get()) GetScene().Clone(*tp, pos);
}

void PlayerController::CloneAt(const engine::TemplateRef& t, const glm::vec3& pos, const glm::quat& rot) {
    if (const engine::Template* tp = t.Get()) GetScene().Clone(*tp, pos, rot);
}

void PlayerController::Die(const engine::Entity* hitBy, engine::ComponentRef<engine::AudioSource>& sound,
                           const engine::TemplateRef& effect, bool effectTurnsWithHero) {
    engine::Entity& self = GetEntity();
    if (engine::AudioListener* l = mainCamListener.Get()) l->SetEnabled(true);
    // The footsteps sit beside the hero, not on it: hiding the hero would
    // leave them looping over the game-over popup.
    StopWalkingAudio();
    Play(sound);
    if (hitBy != nullptr) CloneAt(destroyPlayerAudio, hitBy->Position(), hitBy->Rotation());
    if (effectTurnsWithHero)
        CloneAt(effect, self.Position(), self.Rotation());
    else
        CloneAt(effect, self.Position());
    // A dead hero gets no contact end, so it would stay a child of the platform
    // it died on and ride away with it after the revive.
    if (self.Parent() != nullptr && self.Parent()->CompareTag(tags::kPlatformHor)) self.SetParent(nullptr, true);
    if (GameController* gc = gameController.Get()) gc->RestartLevel();
    self.SetActive(false);
}

void PlayerController::OnTriggerEnter(engine::Entity& other) {
    engine::Entity& self = GetEntity();
    // A contact in the same step as a death or the finish finds the hero gone.
    if (!self.ActiveInHierarchy() || self.IsRemoved()) return;

    if (other.CompareTag(tags::kJewel)) {
        CloneAt(pickupStarObject, self.Position() + glm::vec3(0.0f, kPickupHeight, 0.0f));
        if (GameController* gc = gameController.Get()) gc->IncreaseCrystal(1);
        Play(jewelSound);
        GetScene().Remove(other);
    }
    if (other.CompareTag(tags::kSpikes)) Die(nullptr, hurtSound, gameOverPoofObject, true);
    if (other.CompareTag(tags::kFloor)) Die(nullptr, floorSound, splashGameOverObject, false);
    if (other.CompareTag(tags::kFinish)) {
        if (engine::AudioListener* l = mainCamListener.Get()) l->SetEnabled(true);
        StopWalkingAudio();
        CloneAt(winnerGameOverObject, self.Position() + glm::vec3(0.0f, kWinnerHeight, 0.0f));
        if (GameController* gc = gameController.Get()) gc->GameOver();
        GetScene().Remove(self);
        return;
    }
    if (other.CompareTag(tags::kPlayerHitByEnemy)) {
        engine::ComponentRef<engine::AudioSource> silent;
        Die(&other, silent, gameOverPoofObject, true);
    }
    if (other.CompareTag(tags::kPlatformHor)) self.SetParent(&other, true);
    if (other.CompareTag(tags::kCrate)) {
        if (CrateScript* crate = other.Get<CrateScript>()) crate->ExplodeCrate();
    }
    if (other.CompareTag(tags::kEnemyProjectile)) Die(nullptr, hurtSound, gameOverPoofObject, true);
}

void PlayerController::OnTriggerExit(engine::Entity& other) {
    if (!other.CompareTag(tags::kPlatformHor)) return;
    engine::Entity& self = GetEntity();
    if (self.Parent() == &other) self.SetParent(nullptr, true);
}

}  // namespace game
