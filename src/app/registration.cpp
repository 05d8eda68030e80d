// Which engine modules exist is decided by the build: each one found defines
// SHARDHOP_HAVE_<MODULE> for the app (src/app/CMakeLists.txt).
#include <memory>

#include "app/runner.h"
#include "engine/assets/assets.h"
#include "game/core/core.h"
#include "game/game.h"

#ifdef SHARDHOP_HAVE_PHYSICS
#include "engine/physics/physics.h"
#endif
#ifdef SHARDHOP_HAVE_ANIM
#include "engine/anim/anim.h"
#endif
#ifdef SHARDHOP_HAVE_AUDIO
#include "engine/audio/audio.h"
#endif
#ifdef SHARDHOP_HAVE_UI
#include "engine/ui/ui.h"
#endif
#ifdef SHARDHOP_HAVE_RENDER
#include "engine/render/render.h"
#endif

namespace app {

void RegisterAllComponents(engine::ComponentRegistry& registry) {
#ifdef SHARDHOP_HAVE_PHYSICS
    engine::RegisterPhysicsComponents(registry);
#endif
#ifdef SHARDHOP_HAVE_ANIM
    engine::RegisterAnimComponents(registry);
#endif
#ifdef SHARDHOP_HAVE_AUDIO
    engine::RegisterAudioComponents(registry);
#endif
#ifdef SHARDHOP_HAVE_UI
    engine::RegisterUiComponents(registry);
#endif
#ifdef SHARDHOP_HAVE_RENDER
    engine::RegisterRenderComponents(registry);
#endif
    game::RegisterCoreComponents(registry);
    game::RegisterGameComponents(registry);
}

engine::SceneChecks AllSceneChecks(const std::string& assetRoot) {
    engine::SceneChecks checks;
#ifdef SHARDHOP_HAVE_UI
    checks.Add("", engine::CheckUiScene);
#endif
#ifdef SHARDHOP_HAVE_AUDIO
    checks.Add("", [assetRoot](const engine::Scene& scene, std::vector<std::string>& problems) {
        engine::CheckSounds(scene, assetRoot, problems);
    });
#endif
#ifdef SHARDHOP_HAVE_ANIM
    // One library for every scene checked, as play shares one.
    auto library = std::make_shared<engine::AnimationLibrary>(assetRoot);
    checks.Add("", [library](const engine::Scene& scene, std::vector<std::string>& problems) {
        engine::CheckAnimations(scene, *library, problems);
    });
#endif
    game::RegisterGameSceneChecks(checks);
    return checks;
}

}  // namespace app
