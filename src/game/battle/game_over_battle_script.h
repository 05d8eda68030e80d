// GameOverBattleScript: the scene-changing buttons of a battle's screens —
// the next battle, this battle again, and home to the menu.
#pragma once
#include <cstdint>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/schema.h"

namespace game {

class GameOverBattleScript : public engine::Component {
public:
    // The number of the battle the next-battle button loads.
    int32_t loadNextLevel = 0;

    static constexpr std::string_view kTypeName = "GameOverBattleScript";
    static void Describe(engine::Schema<GameOverBattleScript>& s);

    void LoadNewBattleLevel();
    void ReloadCurrentLevel();
    void ReturnHomeButton();

    // "Battle-" and the number.
    static std::string BattleScene(int32_t number);
};

}  // namespace game
