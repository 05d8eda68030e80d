// The game: every component of Shardhop's levels, battles and menu. The app
// calls RegisterGameComponents once so scene files can name them.
#pragma once

namespace engine {
class ComponentRegistry;
class SceneChecks;
}  // namespace engine

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& registry);
// Adds the invariants the game's scenes must hold, for the scene validator.
void RegisterGameSceneChecks(engine::SceneChecks& checks);

}  // namespace game
