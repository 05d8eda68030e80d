#include "game/level/player_controller.h"

#include <cmath>

#include "engine/platform/clock.h"
#include "engine/platform/game_math.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_service.h"
#include "game/core/author_refs.h"
#include "game/core/tags.h"
#include "game/hazards/crate_script.h"
#include "game/level/game_controller.h"

namespace game {

void PlayerController::Describe(engine::Schema<PlayerController>& s) {
    DescribeHero(s);
    s.Field("jewelSound", &PlayerController::jewelSound).Required("a sound source");
    s.Field("floorSound", &PlayerController::floorSound).Required("a sound source");
    s.Field("hurtSound", &PlayerController::hurtSound).Required("a sound source");
    s.Field("destroyPlayerAudio", &PlayerController::destroyPlayerAudio).Required("cloned where an enemy hits the hero");
    s.Field("gameOverPoofObject", &PlayerController::gameOverPoofObject).Required("cloned where the hero dies");
    s.Field("splashGameOverObject", &PlayerController::splashGameOverObject).Required("cloned where the hero falls out");
    s.Field("pickupStarObject", &PlayerController::pickupStarObject).Required("cloned at a crystal pickup");
    s.Field("winnerGameOverObject", &PlayerController::winnerGameOverObject).Required("cloned at the finish");
    s.Op("JumpPlayer", &PlayerController::JumpPlayer);
    s.Op("ResetJumpRevive", &PlayerController::ResetJumpRevive);
}

void PlayerController::OnCreate() {
    if (engine::Entity* gc = GetScene().FindWithTag(tags::kGameController)) gameController = gc->Get<GameController>();
    engine::Entity* cam = GetScene().FindByUniqueName(tags::kMainCamera);
    if (cam == nullptr) cam = GetScene().FindWithTag(tags::kMainCamera);
    camTransform = cam;
    StartHero("PlayerController", cam);
    // The hero rides a "PlatformHor" as its child: room for him among each
    // one's children now, so that boarding one adds nothing to the heap.
    std::vector<engine::Entity*> platforms;
    GetScene().FindAllWithTag(tags::kPlatformHor, platforms);
    for (engine::Entity* p : platforms) p->ReserveChildren(p->Children().size() + 1);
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
    if (ui != nullptr && ui->PrimaryDown()) SetWalking(true);

    const glm::vec2 stick = Stick();
    PickSpeed(stick);
    engine::Entity& self = GetEntity();
    const glm::quat camRot = camTransform ? camTransform->Rotation() : glm::quat(1, 0, 0, 0);
    const glm::vec3 direction = SteeringDirection(stick.x, stick.y, camRot);
    const float step = Clock().FrameTime() * speed * speedMultiplier;
    if (direction.x != 0.0f || direction.z != 0.0f) {
        self.Translate(direction * step);
        // A zero direction has no heading to look along: the hero keeps the
        // one it had rather than snapping to face north whenever the stick rests.
        self.SetRotation(engine::LookRotation(direction, glm::vec3(0, 1, 0)));
    }

    if (ui != nullptr && ui->PrimaryUp()) SetWalking(false);
    WalkOrIdle();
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

void PlayerController::ResetJumpRevive() {
    // A finger lifted while the hero was gone went unseen: the hero walks on
    // after the revive only while the pointer is still held.
    auto* ui = GetRuntime().Find<engine::Ui>();
    if (isWalking && ui != nullptr && !ui->PrimaryHeld()) SetWalking(false);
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
