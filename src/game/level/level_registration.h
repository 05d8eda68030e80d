// The level itself: its controller, hero, cameras, checkpoints and finish
// arrow, and the validator's checks of "Level-" scenes that concern them.
#pragma once

namespace engine {
class ComponentRegistry;
class SceneChecks;
}  // namespace engine

namespace game {

void RegisterLevelComponents(engine::ComponentRegistry& registry);
void RegisterLevelSceneChecks(engine::SceneChecks& checks);

}  // namespace game
