#include "game/enemies/projectile_platform_enemy.h"

#include "engine/scene/entity.h"
#include "game/core/projectile_burst.h"

namespace game {

// The burst is first shown in the middle of play: its clips are read and its
// bursts given room in the render list when the projectile is created (its
// launcher brings it in at the level's start).
void ProjectilePlatformEnemy::OnCreate() { PrepareEffect(explosionEffect, GetRuntime()); }

void ProjectilePlatformEnemy::OnTriggerEnter(engine::Entity&) { SpawnAndPlayExplosion(); }

void ProjectilePlatformEnemy::SpawnAndPlayExplosion() {
    engine::Entity& self = GetEntity();
    // Two contacts in one step: the first one burst it already.
    if (!self.ActiveInHierarchy()) return;
    BurstProjectile(self, explosionEffect, explosionAudio);
}

}  // namespace game
