// The boss battle's components and the validator's checks of "Battle-" scenes.
#pragma once

namespace engine {
class ComponentRegistry;
class SceneChecks;
}  // namespace engine

namespace game {

void RegisterBattleComponents(engine::ComponentRegistry& registry);
void RegisterBattleSceneChecks(engine::SceneChecks& checks);

}  // namespace game
