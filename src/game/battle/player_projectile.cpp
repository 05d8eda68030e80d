#include "game/battle/player_projectile.h"

#include "engine/scene/entity.h"
#include "game/core/author_refs.h"
#include "game/core/effect_pool.h"

namespace game {

void PlayerProjectile::Describe(engine::Schema<PlayerProjectile>& s) {
    s.Field("projectileNumber", &PlayerProjectile::projectileNumber);
    s.Field("explosionEffect", &PlayerProjectile::explosionEffect);
    s.Field("explosionAudio", &PlayerProjectile::explosionAudio);
    s.Op("SpawnAndPlayExplosion", &PlayerProjectile::SpawnAndPlayExplosion);
}

void PlayerProjectile::OnTriggerEnter(engine::Entity&) { SpawnAndPlayExplosion(); }

void PlayerProjectile::SpawnAndPlayExplosion() {
    engine::Entity& self = GetEntity();
    // Two volumes touched in one step: the first contact already spent the spell.
    if (!self.ActiveInHierarchy()) return;
    if (engine::Entity* boom = explosionEffect.Get()) {
        boom->SetPosition(self.Position());
        ShowFromStart(*boom);
    }
    Play(explosionAudio);
    self.SetActive(false);
}

}  // namespace game
