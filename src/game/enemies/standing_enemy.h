// StandingEnemy: what the guard (EnemyController) and the shooter
// (EnemyMovementProjectile) share. The enemy stands in place and finds the hero
// by its tag when created; while the hero is within `minDistanceToAttack` (and
// the enemy may still fight) it turns toward the hero's side along z and sets
// its attack trigger on `enemyAnimtor` at once and every 2 s after.
#pragma once

#include "engine/anim/animator.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

class StandingEnemy : public engine::Component {
public:
    static constexpr float kAttackEvery = 2.0f;
    static constexpr float kTurnRate = 5.0f;  // radians per second

    engine::EntityRef playerObject;
    float minDistanceToAttack;
    bool canAttack = false;
    bool isAttacking = false;
    engine::ComponentRef<engine::Animator> enemyAnimtor;

    void OnCreate() override;
    void Update() override;
    // A routine ended by deactivation never clears the flag itself.
    void OnDisable() override { isAttacking = false; }

    void RotateToPlayer();
    engine::Routine AttackRoutine();

protected:
    StandingEnemy(float range, const char* attackTrigger) : minDistanceToAttack(range), attackTrigger_(attackTrigger) {}
    // False once the enemy is beaten: it no longer turns or attacks.
    virtual bool MayAttack() const { return true; }

private:
    const char* attackTrigger_;
};

}  // namespace game
