// The engine services a run needs besides input, UI and adverts: the physics
// world, the sound system and the animation library. Headless runs hear
// nothing (SilentAudioBackend) but keep the clips' real lengths, so sound
// timing matches play.
#pragma once
#include <string>

#include "engine/anim/anim.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/scene/runtime.h"

namespace app {

class HeadlessEngineServices {
public:
    // Provides every service and adds the physics world and the sound system
    // to the frame, after the systems already added (the script player first).
    HeadlessEngineServices(engine::Runtime& runtime, const std::string& assetRoot);
    // Shuts the runtime down while the services still exist.
    ~HeadlessEngineServices();
    HeadlessEngineServices(const HeadlessEngineServices&) = delete;
    HeadlessEngineServices& operator=(const HeadlessEngineServices&) = delete;

    engine::Runtime& runtime;
    engine::SilentAudioBackend silence;
    engine::PhysicsWorld physics;
    engine::AudioSystem audio;
    engine::AnimationLibrary animations;
};

}  // namespace app
