/*
 * Turns the battle screens' buttons into scene load requests. Only the next-battle button has a
 * choice to make: it builds the scene name from loadNextLevel and falls back to the menu when that
 * scene does not exist.
 */
#include "game/battle/game_over_battle_script.h"

#include "engine/platform/debug_log.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "game/core/tags.h"

namespace game {

void GameOverBattleScript::Describe(engine::Schema<GameOverBattleScript>& s) {
    s.Field("loadNextLevel", &GameOverBattleScript::loadNextLevel);
    s.Op("LoadNewBattleLevel", &GameOverBattleScript::LoadNewBattleLevel);
    s.Op("ReloadCurrentLevel", &GameOverBattleScript::ReloadCurrentLevel);
    s.Op("ReturnHomeButton", &GameOverBattleScript::ReturnHomeButton);
}

std::string GameOverBattleScript::BattleScene(int32_t number) { return scenes::Battle(number); }

void GameOverBattleScript::LoadNewBattleLevel() {
    // A loadNextLevel of 4 asks for "Battle-4".
    const std::string next = BattleScene(loadNextLevel);
    const engine::SceneSource* source = GetRuntime().GetSceneSource();
    // Without a scene source existence can't be checked, so the load is requested as it stands.
    if (source && !source->Exists(next)) {
        // After the last battle the button leads home rather than to a load error.
        Log().Write("GameOverBattleScript: no scene " + next + "; back to the menu");
        GetScene().RequestLoad(std::string(scenes::kMenu));
        return;
    }
    GetScene().RequestLoad(next);
}

// The current scene's own name is used, so this button does not depend on loadNextLevel.
void GameOverBattleScript::ReloadCurrentLevel() { GetScene().RequestLoad(GetScene().Name()); }

void GameOverBattleScript::ReturnHomeButton() { GetScene().RequestLoad(std::string(scenes::kMenu)); }

}  // namespace game
