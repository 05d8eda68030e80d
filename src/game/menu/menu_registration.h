// The menu and shop: their component types and the checks of the "Start" scene.
#pragma once

namespace engine {
class ComponentRegistry;
class SceneChecks;
}  // namespace engine

namespace game {

void RegisterMenuComponents(engine::ComponentRegistry& registry);
void RegisterMenuSceneChecks(engine::SceneChecks& checks);

}  // namespace game
