// What the first contact of an enemy's spell does, the boss's and a minion's
// alike, once its caster has been told that the cast is over: on the hero it
// takes a hit point (shield or not) and bursts; on anything else the spell
// just vanishes, without its explosion or sound.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/scene/entity.h"
#include "engine/scene/handle.h"

namespace game {

class PlayerBattleMovement;

void EnemySpellContact(engine::Entity& spell, const engine::Entity& other, PlayerBattleMovement* hero,
                       const engine::EntityRef& explosionEffect,
                       const engine::ComponentRef<engine::AudioSource>& explosionAudio);

}  // namespace game
