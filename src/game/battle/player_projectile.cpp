/*
 * Turns trigger contacts into one burst through BurstProjectile, using the explosion entity and
 * sound set on the component.
 */
#include "game/battle/player_projectile.h"

#include "engine/scene/entity.h"
#include "game/core/projectile_burst.h"

namespace game {

void PlayerProjectile::Describe(engine::Schema<PlayerProjectile>& s) {
    s.Field("projectileNumber", &PlayerProjectile::projectileNumber);
    s.Field("explosionEffect", &PlayerProjectile::explosionEffect);
    s.Field("explosionAudio", &PlayerProjectile::explosionAudio);
    s.Op("SpawnAndPlayExplosion", &PlayerProjectile::SpawnAndPlayExplosion);
}

void PlayerProjectile::OnTriggerEnter(engine::Entity&) { SpawnAndPlayExplosion(); }

// Also registered as a named operation, so the active check sits here rather than in
// OnTriggerEnter and covers both ways in.
void PlayerProjectile::SpawnAndPlayExplosion() {
    engine::Entity& self = GetEntity();
    // Two volumes touched in one step: the first contact already spent the spell.
    if (!self.ActiveInHierarchy()) return;
    BurstProjectile(self, explosionEffect, explosionAudio);
}

}  // namespace game
