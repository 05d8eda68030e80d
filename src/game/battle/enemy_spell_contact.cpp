/*
 * Settles an enemy spell's contact by the tag of what it touched.
 */
#include "game/battle/enemy_spell_contact.h"

#include "game/battle/player_battle_movement.h"
#include "game/core/projectile_burst.h"
#include "game/core/tags.h"

namespace game {

void EnemySpellContact(engine::Entity& spell, const engine::Entity& other, PlayerBattleMovement* hero,
                       const engine::EntityRef& explosionEffect,
                       const engine::ComponentRef<engine::AudioSource>& explosionAudio) {
    if (!other.CompareTag(tags::kPlayer)) {
        spell.SetActive(false);
        return;
    }
    // The hero's component comes from the caller, not from the entity touched; when it is null the
    // spell still bursts but takes no hit point.
    if (hero != nullptr) hero->DecreaseHpPlayer();
    BurstProjectile(spell, explosionEffect, explosionAudio);
}

}  // namespace game
