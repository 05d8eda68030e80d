// Sound: sources that play clips (set clip, play, stop, is playing, clip
// length), listeners that can be switched on and off, and the AudioSystem
// service between them and a backend. Timing is game time from the clips'
// real lengths, so headless runs (SilentAudioBackend) and play with the
// SDL_mixer backend (sh_audio_sdl, engine/audio/sdl/sdl_mixer_backend.h) agree.
#pragma once
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_info.h"

namespace engine {

class ComponentRegistry;
class Scene;

// Registers AudioSource and AudioListener under those names.
void RegisterAudioComponents(ComponentRegistry& registry);

// For the scene validator: reads the header of every AudioSource's clip in an
// authored scene, adding one line per clip that cannot be played.
void CheckSounds(const Scene& scene, const std::string& assetRoot, std::vector<std::string>& problems);

}  // namespace engine
