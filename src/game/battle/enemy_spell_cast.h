// One cast of an enemy's spell, the boss's and a minion's alike: the cast
// sound plays, the next spell of the caster's pool (effect_pool.h) is put at
// the fire point (at the caster without one), shown from its start and sent
// along the caster's facing at `speed` by the rigid body listed at the same
// place in `bodies`. An empty pool plays the sound only; an unset entry or
// body is skipped and the pool moves on all the same.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/entity.h"
#include "engine/scene/handle.h"

namespace game {

void CastEnemySpell(engine::Entity& caster, const std::vector<engine::EntityRef>& spells,
                    const std::vector<engine::ComponentRef<engine::RigidBody>>& bodies, int32_t& index,
                    const engine::EntityRef& firePos, float speed,
                    const engine::ComponentRef<engine::AudioSource>& castSound);

}  // namespace game
