/*
 * Enters the audio source and listener types in the caller's component registry.
 */
#include "engine/audio/audio.h"

#include "engine/scene/schema.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>();
    registry.Register<AudioListener>();
}

}  // namespace engine
