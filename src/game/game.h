// The game: every component of Shardhop's levels, battles and menu. The app
// calls RegisterGameComponents once so scene files can name them.
#pragma once
#include <memory>

namespace engine {
class AnimationLibrary;
class ComponentRegistry;
class SceneChecks;
}  // namespace engine

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& registry);
// Adds the invariants the game's scenes must hold, for the scene validator;
// the checks that read animation files share `library`.
void RegisterGameSceneChecks(engine::SceneChecks& checks, std::shared_ptr<engine::AnimationLibrary> library);

}  // namespace game
