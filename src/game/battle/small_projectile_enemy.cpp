/*
 * Passes a minion's spell contact on: the caster's shield is lowered first, then EnemySpellContact
 * gets the touched entity, the hero's component and the explosion. The hero is looked up at
 * creation and, if that found none, on a contact with it.
 */
#include "game/battle/small_projectile_enemy.h"

#include "engine/scene/entity.h"
#include "engine/scene/scene.h"
#include "game/battle/enemy_spell_contact.h"
#include "game/battle/player_battle_movement.h"
#include "game/battle/small_enemy_controler.h"
#include "game/core/projectile_burst.h"
#include "game/core/tags.h"

namespace game {

void SmallProjectileEnemy::Describe(engine::Schema<SmallProjectileEnemy>& s) {
    s.Field("explosionEffect", &SmallProjectileEnemy::explosionEffect);
    s.Field("explosionAudio", &SmallProjectileEnemy::explosionAudio);
    s.Field("smallEnemyControler", &SmallProjectileEnemy::smallEnemyControler);
    s.Op("SpawnAndPlayExplosion", &SmallProjectileEnemy::SpawnAndPlayExplosion);
}

void SmallProjectileEnemy::OnCreate() {
    // The hero may be down (hidden) when this spell is first cast; then the
    // hero is taken from the contact itself.
    if (engine::Entity* hero = GetScene().FindWithTag(tags::kPlayer)) playerBattleMovement = hero->Get<PlayerBattleMovement>();
}

void SmallProjectileEnemy::OnTriggerEnter(engine::Entity& other) {
    engine::Entity& self = GetEntity();
    // A spell hidden by an earlier contact stops here; otherwise it could lower the shield its
    // caster has raised for a newer cast.
    if (!self.ActiveInHierarchy()) return;
    // Any contact ends the shield, not just one with the hero, so a missed spell also leaves the
    // minion open.
    if (SmallEnemyControler* caster = smallEnemyControler.Get()) caster->StopIsAttacking();
    if (other.CompareTag(tags::kPlayer) && !playerBattleMovement)
        playerBattleMovement = other.Get<PlayerBattleMovement>();
    EnemySpellContact(self, other, playerBattleMovement.Get(), explosionEffect, explosionAudio);
}

void SmallProjectileEnemy::SpawnAndPlayExplosion() { BurstProjectile(GetEntity(), explosionEffect, explosionAudio); }

}  // namespace game
