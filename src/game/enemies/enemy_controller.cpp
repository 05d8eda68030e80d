/*
 * Carries out the defeat by touch, for the guard here and for FlatEnemyMovement, which calls the
 * same DefeatEnemy. The guard sets isGameOverEnemy first, so MayAttack already answers false while
 * the defeat runs.
 */
#include "game/enemies/enemy_controller.h"

#include "engine/scene/entity.h"
#include "engine/scene/scene.h"
#include "game/core/tags.h"

namespace game {

void EnemyController::Describe(engine::Schema<EnemyController>& s) {
    s.Field("explosionEffect", &EnemyController::explosionEffect).Required("cloned at the defeat");
    s.Field("destroyAudio", &EnemyController::destroyAudio).Required("the defeat sound");
    // enemyAnimtor belongs to StandingEnemy, so its member pointer has the base class's type; the
    // cast makes it one of EnemyController, the class this schema describes.
    s.Field("enemyAnimtor", static_cast<engine::ComponentRef<engine::Animator> EnemyController::*>(&EnemyController::enemyAnimtor)).Required("the guard's state machine");
}

void EnemyController::OnTriggerEnter(engine::Entity& other) {
    if (!other.CompareTag(tags::kPlayer)) return;
    isGameOverEnemy = true;
    DefeatEnemy(*this, other, explosionEffect, destroyAudio);
}

void DefeatEnemy(engine::Component& enemy, const engine::Entity& hero, const engine::TemplateRef& explosionEffect,
                 const engine::TemplateRef& destroyAudio) {
    engine::Entity& self = enemy.GetEntity();
    if (self.IsRemoved()) return;
    engine::Scene& scene = enemy.GetScene();
    // A reference that resolves to nothing costs only its clone; the enemy is still removed.
    if (const engine::Template* t = explosionEffect.Get()) scene.Clone(*t, hero.Position(), hero.Rotation());
    if (const engine::Template* t = destroyAudio.Get()) scene.Clone(*t, hero.Position(), hero.Rotation());
    scene.Remove(self);
}

}  // namespace game
