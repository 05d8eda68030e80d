// The validator's check of a "Battle-" scene: the invariants the battle's
// components rely on (their pools, fire walls, the spawner's goal and lanes)
// read from the scene as authored.
#pragma once
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace game {

void CheckBattleScene(const engine::Scene& scene, std::vector<std::string>& problems);

}  // namespace game
