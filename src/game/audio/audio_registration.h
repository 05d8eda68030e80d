// The levels' background sound: the soundtrack and the enemies' growls.
#pragma once
#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
class Scene;
class SceneChecks;
}  // namespace engine

namespace game {

void RegisterSoundtrackComponents(engine::ComponentRegistry& registry);
void RegisterSoundtrackSceneChecks(engine::SceneChecks& checks);

// Validator: a level has exactly one soundtrack, with tracks to play.
void CheckSoundtrackScene(const engine::Scene& scene, std::vector<std::string>& problems);

}  // namespace game
