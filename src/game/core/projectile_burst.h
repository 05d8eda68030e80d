// The end every projectile of the game shares, a level's cannon ball and
// shooter's shot as much as a battle's spells: its explosion effect is moved
// to where the projectile is and shown from its start, its sound plays, and
// the projectile is hidden until whatever launched it shows it again.
// Either reference may be unset; the projectile is hidden all the same.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/scene/entity.h"
#include "engine/scene/handle.h"

namespace game {

void BurstProjectile(engine::Entity& projectile, const engine::EntityRef& explosionEffect,
                     const engine::ComponentRef<engine::AudioSource>& explosionAudio);

// Reads and binds the ClipPlayer clips of a hidden effect (and of everything
// below it) without showing it, so that its first burst in the middle of play
// reads no file. Nothing is shown, played or traced.
void PrepareEffectClips(const engine::EntityRef& effect);

}  // namespace game
