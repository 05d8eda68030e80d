#include "game/enemies/enemy_controller.h"

#include <glm/geometric.hpp>

#include "game/core/tags.h"
#include "engine/platform/clock.h"
#include "engine/scene/entity.h"
#include "engine/scene/scene.h"
#include "game/enemies/face_hero_side.h"

namespace game {

void EnemyController::Describe(engine::Schema<EnemyController>& s) {
    s.Field("explosionEffect", &EnemyController::explosionEffect);
    s.Field("destroyAudio", &EnemyController::destroyAudio);
    s.Field("enemyAnimtor", &EnemyController::enemyAnimtor);
}

void EnemyController::OnCreate() { playerObject = engine::EntityRef(GetScene().FindWithTag(tags::kPlayer)); }

void EnemyController::Update() {
    // A hidden (dead) hero still counts; a removed one reads as empty.
    engine::Entity* hero = playerObject.Get();
    if (hero == nullptr) return;
    const float d = glm::distance(hero->Position(), GetEntity().Position());
    if (d <= minDistanceToAttack && !isGameOverEnemy) {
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

void EnemyController::RotateToPlayer() {
    if (engine::Entity* hero = playerObject.Get())
        FaceHeroSide(GetEntity(), hero->Position(), kTurnRate * Clock().FrameTime());
}

engine::Routine EnemyController::AttackRoutine() {
    if (engine::Animator* a = enemyAnimtor.Get()) a->SetTrigger("Attack 01");
    co_await engine::Wait(kAttackEvery);
    isAttacking = false;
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
    if (const engine::Template* t = explosionEffect.Get()) scene.Clone(*t, hero.Position(), hero.Rotation());
    if (const engine::Template* t = destroyAudio.Get()) scene.Clone(*t, hero.Position(), hero.Rotation());
    scene.Remove(self);
}

}  // namespace game
