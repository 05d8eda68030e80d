#include "game/enemies/projectile_platform_enemy.h"

#include "engine/scene/entity.h"
#include "game/core/author_refs.h"

namespace game {

void ProjectilePlatformEnemy::OnTriggerEnter(engine::Entity&) { SpawnAndPlayExplosion(); }

void ProjectilePlatformEnemy::SpawnAndPlayExplosion() {
    engine::Entity& self = GetEntity();
    // Two contacts in one step: the first one burst it already.
    if (!self.ActiveInHierarchy()) return;
    if (engine::Entity* fx = explosionEffect.Get()) {
        fx->SetPosition(self.Position());
        // Shown again from hidden, so its clip plays from the start.
        fx->SetActive(false);
        fx->SetActive(true);
    }
    Play(explosionAudio);
    self.SetActive(false);
}

}  // namespace game
