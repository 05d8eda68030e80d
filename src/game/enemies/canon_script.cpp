#include "game/enemies/canon_script.h"

#include "engine/scene/entity.h"
#include "game/core/author_refs.h"
#include "game/core/effect_pool.h"
#include "game/core/projectile_burst.h"

namespace game {

void CanonScript::Describe(engine::Schema<CanonScript>& s) {
    s.Field("cannonBall", &CanonScript::cannonBall).Required("the ball it fires");
    s.Field("firePos", &CanonScript::firePos).Required("the muzzle");
    s.Field("ballRb", &CanonScript::ballRb).Required("the ball's rigid body");
    s.Field("fireVFX", &CanonScript::fireVFX);
    s.Field("fireBallAudio", &CanonScript::fireBallAudio).Required("the shot's sound");
    s.Field("speed", &CanonScript::speed);
    s.Field("leftRight", &CanonScript::leftRight);
}

void CanonScript::OnCreate() {
    // Brought in once and hidden again, so that its first shot in the middle
    // of play creates and builds nothing.
    WarmUp(cannonBall);
    Show(cannonBall, false);
    // The muzzle flash first shows at the first shot: its clip is read now.
    PrepareEffect(fireVFX, GetRuntime());
    StartRoutine(FireBallRoutine());
    dirBall = leftRight ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
}

engine::Routine CanonScript::FireBallRoutine() {
    for (;;) {
        co_await engine::Wait(kFireEvery);
        Fire();
    }
}

void CanonScript::Fire() {
    // The ball, its body or the muzzle may have been removed by something
    // else (a level script, a clean-up); the cannon then keeps its rhythm and
    // fires what is left, or only its flash and sound.
    engine::Entity* ball = cannonBall.Get();
    engine::RigidBody* body = ballRb.Get();
    if (ball != nullptr) ball->SetActive(true);
    if (body != nullptr) body->SetVelocity(glm::vec3(0.0f));
    if (ball != nullptr) {
        if (engine::Entity* muzzle = firePos.Get()) ball->SetPosition(muzzle->Position());
    }
    if (body != nullptr) body->SetVelocity(dirBall * speed);
    // Shown afresh, so a flash still showing from the last shot plays again.
    if (engine::Entity* flash = fireVFX.Get()) {
        flash->SetActive(false);
        flash->SetActive(true);
    }
    Play(fireBallAudio);
}

void CanonScript::AuthorProblems(const std::string& who, std::vector<std::string>& problems) const {
    if (speed == 0.0f) problems.push_back(who + ": CanonScript.speed is 0, so its ball never leaves the muzzle");
    const engine::Entity* ball = cannonBall.Get();
    const engine::RigidBody* body = ballRb.Get();
    if (ball != nullptr && body != nullptr && &body->GetEntity() != ball)
        problems.push_back(who + ": CanonScript.ballRb is not the rigid body of its cannonBall");
}

}  // namespace game
