/*
 * Casts one pooled spell by taking the next entry, placing and showing it, then setting its body
 * in motion. The caller owns the pool index, which carries the turn from one cast to the next.
 */
#include "game/battle/enemy_spell_cast.h"

#include "game/core/author_refs.h"
#include "game/core/effect_pool.h"

namespace game {

void CastEnemySpell(engine::Entity& caster, const std::vector<engine::EntityRef>& spells,
                    const std::vector<engine::ComponentRef<engine::RigidBody>>& bodies, int32_t& index,
                    const engine::EntityRef& firePos, float speed,
                    const engine::ComponentRef<engine::AudioSource>& castSound) {
    Play(castSound);
    const engine::EntityRef* spell = TakeNext(spells, index);
    if (spell == nullptr) return;
    // The entry's place comes from its address, since TakeNext may already have moved index on.
    // The same place picks the body, so both lists must keep the same order.
    const size_t i = size_t(spell - spells.data());
    if (engine::Entity* shot = spell->Get()) {
        const engine::Entity* from = firePos.Get();
        shot->SetPosition(from ? from->Position() : caster.Position());
        ShowFromStart(*shot);
    }
    if (i < bodies.size()) {
        if (engine::RigidBody* body = bodies[i].Get()) body->SetVelocity(caster.Forward() * speed);
    }
}

}  // namespace game
