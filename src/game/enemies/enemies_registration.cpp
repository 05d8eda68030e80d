/*
 * Registers the enemy components and checks authored scenes for enemy set-ups that would not work
 * in play. CheckEnemyScene looks at components, colliders and references, while
 * CheckEnemyAnimations compares the animators with what the enemy code needs from them. Both visit
 * the scene's entities and append messages to the caller's list instead of stopping at the first
 * problem, so one run can report several.
 */
#include "game/enemies/enemies_registration.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/entity.h"
#include "engine/scene/scene.h"
#include "engine/scene/schema.h"
#include "game/audio/enemy_audio_loop.h"
#include "game/core/animation_checks.h"
#include "game/enemies/canon_script.h"
#include "game/enemies/enemy_controller.h"
#include "game/enemies/enemy_movement_projectile.h"
#include "game/enemies/enemy_shot.h"
#include "game/enemies/flat_enemy_movement.h"
#include "game/enemies/projectile_platform_enemy.h"

namespace game {

// Each string is the name the registry knows the type by. It is given apart from the C++ type, so
// renaming a class does not change it.
void RegisterEnemyComponents(engine::ComponentRegistry& registry) {
    registry.Register<EnemyController>("EnemyController");
    registry.Register<FlatEnemyMovement>("FlatEnemyMovement");
    registry.Register<EnemyMovementProjectile>("EnemyMovementProjectile");
    registry.Register<EnemyShot>("EnemyShot");
    registry.Register<CanonScript>("CanonScript");
    registry.Register<ProjectilePlatformEnemy>("ProjectilePlatformEnemy");
}

namespace {

// Shared by the two enemy types that carry both template references. `type` only goes into the
// message text, so the caller must pass the name that matches the references.
void NeedTemplates(const std::string& who, const char* type, const engine::TemplateRef& explosion,
                   const engine::TemplateRef& sound, std::vector<std::string>& problems) {
    if (!explosion) problems.push_back(who + ": " + type + ".explosionEffect is not set (cloned at the defeat)");
    if (!sound) problems.push_back(who + ": " + type + ".destroyAudio is not set (the defeat sound)");
}

}  // namespace

void CheckEnemyScene(const engine::Scene& scene, std::vector<std::string>& problems) {
    scene.ForEachEntity([&](const engine::Entity& e) {
        const std::string who = Who(e);
        // Get gives null when the entity lacks the component, so these pointers also serve as
        // flags below. The checks are separate tests rather than a chain, and an entity with
        // several of these components is checked for each.
        const auto* guard = e.Get<EnemyController>();
        const auto* patroller = e.Get<FlatEnemyMovement>();
        const auto* shooter = e.Get<EnemyMovementProjectile>();
        if (guard) NeedTemplates(who, "EnemyController", guard->explosionEffect, guard->destroyAudio, problems);
        if (patroller) {
            NeedTemplates(who, "FlatEnemyMovement", patroller->explosionEffect, patroller->destroyAudio, problems);
            patroller->AuthorProblems(who, problems);
        }
        // Only guards and patrollers are held to this; a shooter without a trigger is not
        // reported.
        if ((guard || patroller) && !HasOwnTrigger(e))
            problems.push_back(who + " is an enemy the hero defeats by touch but has no trigger collider of its own");
        if ((guard || patroller || shooter) && !e.Get<EnemyAudioLoop>())
            problems.push_back(who + " is an enemy without an EnemyAudioLoop (every enemy growls)");
        // Looks at a loop on whatever entity has one, enemy or not. An enemy with no loop at all
        // gets the message above instead of this one.
        if (const auto* loop = e.Get<EnemyAudioLoop>(); loop != nullptr && !loop->growlAudio)
            problems.push_back(who + ": EnemyAudioLoop.growlAudio is not set");
        if (shooter && !e.Get<EnemyShot>())
            problems.push_back(who + " is a shooter without an EnemyShot (its attack would throw nothing)");
        if (const auto* shot = e.Get<EnemyShot>()) shot->AuthorProblems(who, problems);
        if (const auto* cannon = e.Get<CanonScript>()) cannon->AuthorProblems(who, problems);
        if (const auto* p = e.Get<ProjectilePlatformEnemy>()) {
            // Either a trigger collider or a rigid body on the entity is enough; the message
            // appears only when both are absent.
            if (!HasOwnTrigger(e) && !e.Get<engine::RigidBody>())
                problems.push_back(who + ": a ProjectilePlatformEnemy needs a trigger collider to burst on contact");
            if (!p->explosionEffect) problems.push_back(who + ": ProjectilePlatformEnemy.explosionEffect is not set");
            if (!p->explosionAudio) problems.push_back(who + ": ProjectilePlatformEnemy.explosionAudio is not set");
            // Compares addresses to see whether the sound's entity is the projectile itself. A
            // reference that yields no source is passed over here, as an unset one has just been
            // reported.
            if (const engine::AudioSource* a = p->explosionAudio.Get(); a != nullptr && &a->GetEntity() == &e)
                problems.push_back(who + ": ProjectilePlatformEnemy.explosionAudio sits on the projectile, which is "
                                         "hidden as it bursts (the sound would stop at once)");
            if (const engine::Entity* fx = p->explosionEffect.Get()) {
                // Climbs from the effect through its parents, starting with the effect itself, so
                // it finds the projectile used as its own effect as well as an effect nested at
                // some depth. With the effect in a holder below the projectile, the third step
                // matches.
                for (const engine::Entity* up = fx; up != nullptr; up = up->Parent())
                    if (up == &e) {
                        problems.push_back(who + ": ProjectilePlatformEnemy.explosionEffect is inside the projectile, "
                                                 "which is hidden as it bursts");
                        break;
                    }
            }
        }
    });
}

// Passes on the names each enemy type relies on. They go in as three separate lists whose position
// matters, so a new name belongs in the list of its kind and an unused list stays as empty braces.
// A name changed in an enemy's code has to be changed here too, or the check tests for the old
// one. This pass needs an animation library, which CheckEnemyScene does without.
void CheckEnemyAnimations(const engine::Scene& scene, engine::AnimationLibrary& library,
                          std::vector<std::string>& problems) {
    scene.ForEachEntity([&](const engine::Entity& e) {
        const std::string who = Who(e);
        if (const auto* g = e.Get<EnemyController>())
            CheckAnimatorNeeds(g->enemyAnimtor, library, who, "EnemyController.enemyAnimtor", {{"Attack 01"}, {}, {}},
                               problems);
        if (const auto* p = e.Get<FlatEnemyMovement>())
            CheckAnimatorNeeds(p->enemyAnimtor, library, who, "FlatEnemyMovement.enemyAnimtor",
                               {{}, {"Walk Forward"}, {}}, problems);
        if (const auto* s = e.Get<EnemyMovementProjectile>())
            CheckAnimatorNeeds(s->enemyAnimtor, library, who, "EnemyMovementProjectile.enemyAnimtor",
                               {{"B_Attack"}, {}, {"Shoot"}}, problems);
    });
}

}  // namespace game
