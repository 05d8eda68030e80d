// The validator's checks of the menu scene "Start": one MenuScript on the
// entity named "Menu" with every screen, model, button and sound set; level
// and battle buttons named after what they start ("LevelButton-12",
// "BattleButton-3"), each number once. Buttons whose scene is not in the game
// yet are warnings: they show as coming soon until the scene lands.
#pragma once
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace game {

void CheckMenuScene(const engine::Scene& scene, std::vector<std::string>& problems);
void ComingSoonWarnings(const engine::Scene& scene, std::vector<std::string>& warnings);

}  // namespace game
