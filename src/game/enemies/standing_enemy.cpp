/*
 * Runs the attack cycle the standing enemies share: Update decides by distance and MayAttack(),
 * and isAttacking keeps it to one AttackRoutine at a time.
 */
#include "game/enemies/standing_enemy.h"

#include <glm/geometric.hpp>

#include "engine/platform/clock.h"
#include "engine/scene/entity.h"
#include "engine/scene/scene.h"
#include "game/core/tags.h"
#include "game/enemies/face_hero_side.h"

namespace game {

void StandingEnemy::OnCreate() { playerObject = engine::EntityRef(GetScene().FindWithTag(tags::kPlayer)); }

void StandingEnemy::Update() {
    // A hidden (dead) hero still counts; a removed one reads as empty.
    engine::Entity* hero = playerObject.Get();
    if (hero == nullptr) return;
    const float d = glm::distance(hero->Position(), GetEntity().Position());
    if (d <= minDistanceToAttack && MayAttack()) {
        canAttack = true;
        RotateToPlayer();
        if (!isAttacking) {
            // Set before the routine starts, so the frames during its wait do not start another.
            isAttacking = true;
            StartRoutine(AttackRoutine());
        }
    } else {
        // Leaving range does not end a running routine: a hero who steps out and back within its 2
        // s causes no early attack.
        canAttack = false;
    }
}

void StandingEnemy::RotateToPlayer() {
    // Scaling by frame time keeps the turn rate steady: a 0.02 s frame allows 5 * 0.02 = 0.1
    // radians.
    if (engine::Entity* hero = playerObject.Get())
        FaceHeroSide(GetEntity(), hero->Position(), kTurnRate * Clock().FrameTime());
}

engine::Routine StandingEnemy::AttackRoutine() {
    if (engine::Animator* a = enemyAnimtor.Get()) a->SetTrigger(attackTrigger_);
    co_await engine::Wait(kAttackEvery);
    isAttacking = false;
}

}  // namespace game
