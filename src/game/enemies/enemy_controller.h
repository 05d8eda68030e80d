// EnemyController: the guard, a StandingEnemy that watches 3 units around it
// and swings its "Attack 01" animation. The hero defeats it by touching its
// own trigger volume (then it attacks no more); what hurts the hero is a
// volume tagged "PlayerHitByEnemy" that the attack animation swings.
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/schema.h"
#include "engine/scene/template.h"
#include "game/enemies/standing_enemy.h"

namespace game {

class EnemyController : public StandingEnemy {
public:
    engine::TemplateRef explosionEffect;
    engine::TemplateRef destroyAudio;
    bool isGameOverEnemy = false;

    EnemyController() : StandingEnemy(3.0f, "Attack 01") {}
    static constexpr std::string_view kTypeName = "EnemyController";
    static void Describe(engine::Schema<EnemyController>& s);

    void OnTriggerEnter(engine::Entity& other) override;

protected:
    bool MayAttack() const override { return !isGameOverEnemy; }
};

// The defeat both melee enemies share: the explosion and the defeat sound are
// cloned where the hero's volume is, and the enemy is gone. Once only, also
// when two contacts arrive in one step.
void DefeatEnemy(engine::Component& enemy, const engine::Entity& hero, const engine::TemplateRef& explosionEffect,
                 const engine::TemplateRef& destroyAudio);

}  // namespace game
