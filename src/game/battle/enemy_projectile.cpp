/*
 * Turns a boss projectile's first contact into two steps: the boss is told that its cast is over,
 * then the shared contact rule decides between a hit and a quiet vanishing. The projectile's
 * active state is the guard, so a contact arriving once it is hidden does nothing.
 */
#include "game/battle/enemy_projectile.h"

#include "engine/scene/entity.h"
#include "game/battle/boss_attacks.h"
#include "game/battle/enemy_spell_contact.h"
#include "game/battle/player_battle_movement.h"
#include "game/core/projectile_burst.h"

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
    // This comes before the tag is looked at, so a shot that hits a wall releases the boss as
    // well.
    if (BossAttacks* boss = bossAttacks.Get()) boss->SetSpellCastAttackToFalse();
    EnemySpellContact(self, other, playerBattleMovement.Get(), explosionEffect, explosionAudio);
}

// Bursts the projectile without a contact: the hero loses no hit point and the boss is not told.
void EnemyProjectile::SpawnAndPlayExplosion() { BurstProjectile(GetEntity(), explosionEffect, explosionAudio); }

}  // namespace game
