#include "game/enemies/projectile_platform_enemy.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_component.h"
#include "engine/scene/entity.h"
#include "game/core/projectile_burst.h"
#include "game/core/tags.h"

namespace game {

// The burst is first shown in the middle of play: its clips are read and its
// bursts given room in the render list when the projectile is created (its
// launcher brings it in at the level's start).
void ProjectilePlatformEnemy::OnCreate() { PrepareEffect(explosionEffect, GetRuntime()); }

void ProjectilePlatformEnemy::OnTriggerEnter(engine::Entity& other) {
    if (Blocks(other)) SpawnAndPlayExplosion();
}

bool ProjectilePlatformEnemy::Blocks(const engine::Entity& other) {
    if (other.CompareTag(tags::kPlayer)) return true;
    for (const auto& c : other.Components()) {
        const auto* physics = dynamic_cast<const engine::PhysicsComponent*>(c.get());
        if (physics == nullptr) continue;
        if (physics->Role() == engine::PhysicsRole::Mover) return true;
        if (physics->Role() == engine::PhysicsRole::Collider &&
            !static_cast<const engine::Collider*>(physics)->isTrigger)
            return true;
    }
    return false;
}

void ProjectilePlatformEnemy::SpawnAndPlayExplosion() {
    engine::Entity& self = GetEntity();
    // Two contacts in one step: the first one burst it already.
    if (!self.ActiveInHierarchy()) return;
    BurstProjectile(self, explosionEffect, explosionAudio);
}

}  // namespace game
