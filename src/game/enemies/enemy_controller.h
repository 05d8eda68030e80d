// EnemyController: the guard. It stands in place; while the hero is within
// 3 units it turns toward the hero's side along z and swings its "Attack 01"
// animation at once and every 2 s. The hero defeats it by touching its own
// trigger volume; what hurts the hero is a volume tagged "PlayerHitByEnemy"
// that the attack animation swings.
#pragma once
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"
#include "engine/scene/template.h"

namespace game {

class EnemyController : public engine::Component {
public:
    static constexpr float kAttackEvery = 2.0f;
    static constexpr float kTurnRate = 5.0f;  // radians per second

    engine::TemplateRef explosionEffect;
    engine::TemplateRef destroyAudio;
    engine::EntityRef playerObject;
    float minDistanceToAttack = 3.0f;
    bool isGameOverEnemy = false;
    bool canAttack = false;
    bool isAttacking = false;
    engine::ComponentRef<engine::Animator> enemyAnimtor;

    static void Describe(engine::Schema<EnemyController>& s);

    void OnCreate() override;
    void Update() override;
    // A routine ended by deactivation never clears the flag itself.
    void OnDisable() override { isAttacking = false; }
    void OnTriggerEnter(engine::Entity& other) override;

    void RotateToPlayer();
    engine::Routine AttackRoutine();
};

// The defeat both melee enemies share: the explosion and the defeat sound are
// cloned where the hero's volume is, and the enemy is gone. Once only, also
// when two contacts arrive in one step.
void DefeatEnemy(engine::Component& enemy, const engine::Entity& hero, const engine::TemplateRef& explosionEffect,
                 const engine::TemplateRef& destroyAudio);

}  // namespace game
