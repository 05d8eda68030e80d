#include "game/battle/enemy_projectile.h"

#include "engine/scene/entity.h"
#include "game/battle/boss_attacks.h"
#include "game/battle/player_battle_movement.h"
#include "game/core/author_refs.h"
#include "game/core/tags.h"
#include "game/core/effect_pool.h"

namespace game {

void EnemyProjectile::Describe(engine::Schema<EnemyProjectile>& s) {
    s.Field("explosionEffect", &EnemyProjectile::explosionEffect);
    s.Field("explosionAudio", &EnemyProjectile::explosionAudio);
    s.Field("bossAttacks", &EnemyProjectile::bossAttacks);
    s.Field("playerBattleMovement", &EnemyProjectile::playerBattleMovement);
    s.Op("SpawnAndPlayExplosion", &EnemyProjectile::SpawnAndPlayExplosion);
}

void EnemyProjectile::OnTriggerEnter(engine::Entity& other) {
    engine::Entity& self = GetEntity();
    // Two volumes in one step: the first contact already spent the projectile.
    if (!self.ActiveInHierarchy()) return;
    if (BossAttacks* boss = bossAttacks.Get()) boss->SetSpellCastAttackToFalse();
    if (other.CompareTag(tags::kPlayer)) {
        if (PlayerBattleMovement* hero = playerBattleMovement.Get()) hero->DecreaseHpPlayer();
        SpawnAndPlayExplosion();
        return;
    }
    self.SetActive(false);
}

void EnemyProjectile::SpawnAndPlayExplosion() {
    engine::Entity& self = GetEntity();
    if (engine::Entity* boom = explosionEffect.Get()) {
        boom->SetPosition(self.Position());
        ShowFromStart(*boom);
    }
    Play(explosionAudio);
    self.SetActive(false);
}

}  // namespace game
