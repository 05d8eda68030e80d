// The invariants a level scene ("Level-N") must hold for its level
// controller, checked by the scene validator on the scene as authored.
#pragma once
#include <string>
#include <vector>

namespace engine {
class Scene;
}  // namespace engine

namespace game {

// Appends one line per broken invariant: exactly one GameController, on an
// entity tagged "GameController"; an active entity tagged "Player" (with a
// LevelHero: the walker's PlayerController or the boat's BoatController); an active entity tagged "GameOverText"; a name
// ending in a level number; every author field the controller's code uses,
// at least four star pictures and one checkpoint; buttons that name a
// GameController operation reach the level's controller.
void CheckLevelScene(const engine::Scene& scene, std::vector<std::string>& problems);


}  // namespace game
