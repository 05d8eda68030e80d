// The end every projectile of the game shares, a level's cannon ball and
// shooter's shot as much as a battle's spells: its explosion effect is moved
// to where the projectile is and shown from its start, its sound plays, and
// the projectile is hidden until whatever launched it shows it again.
// Either reference may be unset; the projectile is hidden all the same.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/scene/entity.h"
#include "engine/scene/handle.h"
#include "engine/scene/runtime.h"

namespace game {

void BurstProjectile(engine::Entity& projectile, const engine::EntityRef& explosionEffect,
                     const engine::ComponentRef<engine::AudioSource>& explosionAudio);

// Readies a hidden effect for its first showing in the middle of play without
// showing it: reads and binds the ClipPlayer clips of the effect and of
// everything below it (no file read then), and makes room in the render list
// for its particle bursts (nothing added to the heap then). Nothing is shown,
// played or traced.
void PrepareEffect(const engine::EntityRef& effect, engine::Runtime& runtime);

}  // namespace game
