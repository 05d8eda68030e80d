// The level hazards: moving, shrinking and falling platforms, door switches,
// crates, spinners, wheels, trap sounds and timed removal.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AnimationLibrary;
class ComponentRegistry;
class Scene;
class SceneChecks;
}  // namespace engine

namespace game {

void RegisterHazardComponents(engine::ComponentRegistry& registry);
// Both checks below, for "Level-" scenes; one animation library for all.
void RegisterHazardSceneChecks(engine::SceneChecks& checks, std::shared_ptr<engine::AnimationLibrary> library);

// Validator: the hazards' author fields and trigger volumes in a level.
void CheckHazardScene(const engine::Scene& scene, std::vector<std::string>& problems);
// Validator: the hazards' animations know the triggers they are sent and call
// the events the hazards wait for.
void CheckHazardAnimations(const engine::Scene& scene, engine::AnimationLibrary& library,
                           std::vector<std::string>& problems);

}  // namespace game
