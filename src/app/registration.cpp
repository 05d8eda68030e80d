// Every component type and every scene check of the game, in one place, so the
// headless runner, the window and the validator agree on what a scene may hold.
#include <memory>

#include "app/runner.h"
#include "engine/anim/anim.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/game.h"

namespace app {

void RegisterAllComponents(engine::ComponentRegistry& registry) {
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterAnimComponents(registry);
    engine::RegisterAudioComponents(registry);
    engine::RegisterUiComponents(registry);
    // Scene files name the render components in every mode; they hold no GL.
    engine::RegisterRenderComponents(registry);
    game::RegisterGameComponents(registry);
}

engine::SceneChecks AllSceneChecks(const std::string& assetRoot) {
    engine::SceneChecks checks;
    checks.Add("", engine::CheckUiScene);
    checks.Add("", engine::CheckRenderScene);
    checks.Add("", [assetRoot](const engine::Scene& scene, std::vector<std::string>& problems) {
        engine::CheckSounds(scene, assetRoot, problems);
    });
    // One library for every scene checked, as play shares one.
    auto library = std::make_shared<engine::AnimationLibrary>(assetRoot);
    checks.Add("", [library](const engine::Scene& scene, std::vector<std::string>& problems) {
        engine::CheckAnimations(scene, *library, problems);
    });
    game::RegisterGameSceneChecks(checks, library);
    return checks;
}

}  // namespace app
