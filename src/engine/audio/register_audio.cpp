/*
 * Registers AudioSource and AudioListener with the given registry, each under its own type name.
 */
#include "engine/audio/audio.h"

#include "engine/scene/schema.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>("AudioSource");
    registry.Register<AudioListener>("AudioListener");
}

}  // namespace engine
