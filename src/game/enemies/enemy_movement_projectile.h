// EnemyMovementProjectile: the shooter. It stands in place; while the hero is
// within 7 units it turns toward the hero's side along z and plays its
// "B_Attack" animation at once and every 2 s. It fires nothing itself: the
// animation's event calls EnemyShot, which throws the shot.
#pragma once

#include "engine/anim/animator.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"

namespace game {

class EnemyMovementProjectile : public engine::Component {
public:
    static constexpr float kAttackEvery = 2.0f;
    static constexpr float kTurnRate = 5.0f;  // radians per second

    engine::EntityRef playerObject;
    float minDistanceToAttack = 7.0f;
    bool canAttack = false;
    bool isAttacking = false;
    engine::ComponentRef<engine::Animator> enemyAnimtor;

    static void Describe(engine::Schema<EnemyMovementProjectile>& s) {
        s.Field("enemyAnimtor", &EnemyMovementProjectile::enemyAnimtor);
    }

    void OnCreate() override;
    void Update() override;
    // A routine ended by deactivation never clears the flag itself.
    void OnDisable() override { isAttacking = false; }

    void RotateToPlayer();
    engine::Routine AttackRoutine();
};

}  // namespace game
