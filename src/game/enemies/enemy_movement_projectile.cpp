/*
 * Finds the hero, turns the shooter toward him and triggers its attack animation on a timer.
 * OnCreate caches the hero and Update measures the distance to him. AttackRoutine clears
 * isAttacking after its wait, which lets Update start the next attack.
 */
#include "game/enemies/enemy_movement_projectile.h"

#include <glm/geometric.hpp>

#include "game/core/tags.h"
#include "engine/platform/clock.h"
#include "engine/scene/entity.h"
#include "engine/scene/scene.h"
#include "game/enemies/face_hero_side.h"

namespace game {

void EnemyMovementProjectile::OnCreate() { playerObject = engine::EntityRef(GetScene().FindWithTag(tags::kPlayer)); }

void EnemyMovementProjectile::Update() {
    engine::Entity* hero = playerObject.Get();
    if (hero == nullptr) return;
    const float d = glm::distance(hero->Position(), GetEntity().Position());
    // With the constructor's range of 7, a hero exactly 7 units away is attacked and one at 7.1 is
    // not.
    if (d <= minDistanceToAttack) {
        canAttack = true;
        RotateToPlayer();
        if (!isAttacking) {
            isAttacking = true;
            StartRoutine(AttackRoutine());
        }
    } else {
        canAttack = false;
    }
}

void EnemyMovementProjectile::RotateToPlayer() {
    if (engine::Entity* hero = playerObject.Get())
        FaceHeroSide(GetEntity(), hero->Position(), kTurnRate * Clock().FrameTime());
}

engine::Routine EnemyMovementProjectile::AttackRoutine() {
    if (engine::Animator* a = enemyAnimtor.Get()) a->SetTrigger("B_Attack");
    co_await engine::Wait(kAttackEvery);
    isAttacking = false;
}

}  // namespace game
