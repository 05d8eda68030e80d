/*
 * Makes the enemy components known to the registry and adds the rules that level scenes are
 * checked against. One check looks at how enemies are put together, the other at the animation
 * names their animators need. Both only read the scene and append a message per problem to a list
 * shared by the checks, so one bad enemy does not stop the rest from being examined.
 */
#include "game/enemies/enemies_registration.h"

#include "engine/physics/rigid_body.h"
#include "engine/assets/assets.h"
#include "engine/scene/entity.h"
#include "engine/scene/scene.h"
#include "engine/scene/schema.h"
#include "game/audio/enemy_audio_loop.h"
#include "game/core/animation_checks.h"
#include "game/core/tags.h"
#include "game/enemies/canon_script.h"
#include "game/enemies/enemy_controller.h"
#include "game/enemies/enemy_movement_projectile.h"
#include "game/enemies/enemy_shot.h"
#include "game/enemies/flat_enemy_movement.h"
#include "game/enemies/projectile_platform_enemy.h"

namespace game {

// Registers the types only; their scene rules are added separately by RegisterEnemySceneChecks().
void RegisterEnemyComponents(engine::ComponentRegistry& registry) {
    registry.Register<EnemyController>();
    registry.Register<FlatEnemyMovement>();
    registry.Register<EnemyMovementProjectile>();
    registry.Register<EnemyShot>();
    registry.Register<CanonScript>();
    registry.Register<ProjectilePlatformEnemy>();
}

namespace {

// An enemy the hero defeats by touch: it needs a trigger of its own, as the
// touch reaches only the components on the entity whose collider it touched.
void NeedOwnTrigger(const engine::Entity& e, std::vector<std::string>& problems) {
    if (!HasOwnTrigger(e))
        problems.push_back(Who(e) + " is an enemy the hero defeats by touch but has no trigger collider of its own");
}

// Every enemy growls.
void NeedGrowl(const engine::Entity& e, std::vector<std::string>& problems) {
    if (!e.Get<EnemyAudioLoop>()) problems.push_back(Who(e) + " is an enemy without an EnemyAudioLoop (every enemy growls)");
}

}  // namespace

// Goes through the scene once per component type, not once per entity. An entity with both an
// EnemyController and a FlatEnemyMovement therefore passes through two loops, and a missing
// trigger on it is listed twice.
void CheckEnemyScene(const engine::Scene& scene, std::vector<std::string>& problems) {
    for (const auto* guard : scene.ComponentsOf<const EnemyController>()) {
        const engine::Entity& e = guard->GetEntity();
        NeedOwnTrigger(e, problems);
        NeedGrowl(e, problems);
    }
    for (const auto* patroller : scene.ComponentsOf<const FlatEnemyMovement>()) {
        const engine::Entity& e = patroller->GetEntity();
        patroller->AuthorProblems(Who(e), problems);
        NeedOwnTrigger(e, problems);
        NeedGrowl(e, problems);
    }
    // Shooters are not asked for a trigger of their own, unlike the two enemy kinds above.
    for (const auto* shooter : scene.ComponentsOf<const EnemyMovementProjectile>()) {
        const engine::Entity& e = shooter->GetEntity();
        NeedGrowl(e, problems);
        if (!e.Get<EnemyShot>())
            problems.push_back(Who(e) + " is a shooter without an EnemyShot (its attack would throw nothing)");
    }
    // Shots have their own loop, so one is checked even when its entity carries no shooter.
    for (const auto* shot : scene.ComponentsOf<const EnemyShot>()) shot->AuthorProblems(Who(shot->GetEntity()), problems);
    for (const auto* cannon : scene.ComponentsOf<const CanonScript>())
        cannon->AuthorProblems(Who(cannon->GetEntity()), problems);
    for (const auto* p : scene.ComponentsOf<const ProjectilePlatformEnemy>()) {
        const engine::Entity& e = p->GetEntity();
        const std::string who = Who(e);
        // Either a trigger of its own or a rigid body satisfies this rule; the message appears
        // only when both are absent.
        if (!HasOwnTrigger(e) && !e.Get<engine::RigidBody>())
            problems.push_back(who + ": a ProjectilePlatformEnemy needs a trigger collider to burst on contact");
        // An unset reference passes, as a burst may go without sound.
        if (const engine::AudioSource* a = p->explosionAudio.Get(); a != nullptr && &a->GetEntity() == &e)
            problems.push_back(who + ": ProjectilePlatformEnemy.explosionAudio sits on the projectile, which is "
                                     "hidden as it bursts (the sound would stop at once)");
        if (const engine::Entity* fx = p->explosionEffect.Get()) {
            // The walk starts at the effect itself and climbs to the root, so it catches an effect
            // that is the projectile as well as one nested at any depth below it. An unset effect
            // skips the walk.
            for (const engine::Entity* up = fx; up != nullptr; up = up->Parent())
                if (up == &e) {
                    problems.push_back(who + ": ProjectilePlatformEnemy.explosionEffect is inside the projectile, "
                                             "which is hidden as it bursts");
                    break;
                }
        }
    }
}

// The three name lists are told apart by position, so a name moved to another slot asks for
// something different. The shooter fills two of them, "B_Attack" in the first and "Shoot" in the
// third.
void CheckEnemyAnimations(const engine::Scene& scene, engine::AnimationLibrary& library,
                          std::vector<std::string>& problems) {
    for (const auto* g : scene.ComponentsOf<const EnemyController>())
        CheckAnimatorNeeds(g->enemyAnimtor, library, Who(g->GetEntity()), "EnemyController.enemyAnimtor",
                           {{"Attack 01"}, {}, {}}, problems);
    for (const auto* p : scene.ComponentsOf<const FlatEnemyMovement>())
        CheckAnimatorNeeds(p->enemyAnimtor, library, Who(p->GetEntity()), "FlatEnemyMovement.enemyAnimtor",
                           {{}, {"Walk Forward"}, {}}, problems);
    for (const auto* s : scene.ComponentsOf<const EnemyMovementProjectile>())
        CheckAnimatorNeeds(s->enemyAnimtor, library, Who(s->GetEntity()), "EnemyMovementProjectile.enemyAnimtor",
                           {{"B_Attack"}, {}, {"Shoot"}}, problems);
}

// The library must not be null, since the animation check dereferences it without a test. The
// lambda keeps its own shared pointer, so the library lives at least as long as the stored check.
// It also supplies the extra argument that CheckEnemyScene() does not need.
void RegisterEnemySceneChecks(engine::SceneChecks& checks, std::shared_ptr<engine::AnimationLibrary> library) {
    checks.Add(std::string(scenes::kLevelPrefix), CheckEnemyScene);
    checks.Add(std::string(scenes::kLevelPrefix),
               [library](const engine::Scene& scene, std::vector<std::string>& problems) {
                   CheckEnemyAnimations(scene, *library, problems);
               });
}

}  // namespace game
