#include "game/game.h"

#include "engine/scene/schema.h"
#include "game/level/game_controller.h"
#include "game/level/level_scene_checks.h"

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameController>("GameController");
}

void RegisterGameSceneChecks(engine::SceneChecks& checks) {
    RegisterLevelSceneChecks(checks);
}

}  // namespace game
