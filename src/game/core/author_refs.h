// Small helpers for acting on author references that a scene may leave unset:
// the game logs a missing field once at the level's start and then skips it,
// rather than crashing mid-play.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/scene/entity.h"
#include "engine/scene/handle.h"

namespace game {

// Shows or hides the entity, if it exists.
inline void Show(const engine::EntityRef& e, bool shown) {
    if (engine::Entity* entity = e.Get()) entity->SetActive(shown);
}

// Plays the sound source, if it exists.
inline void Play(const engine::ComponentRef<engine::AudioSource>& s) {
    if (engine::AudioSource* source = s.Get()) source->Play();
}

}  // namespace game
