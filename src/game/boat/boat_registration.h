// The boat hero: its sailing (PlayerWater) and its side of the level
// (BoatController), and the validator's checks of a boat level.
#pragma once
#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
class Scene;
class SceneChecks;
}  // namespace engine

namespace game {

void RegisterBoatComponents(engine::ComponentRegistry& registry);
// The check below, for "Level-" scenes.
void RegisterBoatSceneChecks(engine::SceneChecks& checks);

// Validator, for a level whose hero is a boat: PlayerWater's mover, stick,
// camera and body set (the mover and the body on the boat), no RigidBody on
// the boat, a BoatController beside the PlayerWater and the other way round,
// and the BoatController's sounds (kept off the boat) and effects set.
void CheckBoatScene(const engine::Scene& scene, std::vector<std::string>& problems);

}  // namespace game
