/*
 * Connects the level's components and scene rules to the engine. One function hands the component
 * types to the registry; the other adds a single check under the level scene prefix, which runs
 * the controller, hero and checkpoint rules over one shared problem list.
 */
#include "game/level/level_registration.h"

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/scene/schema.h"
#include "game/core/tags.h"
#include "game/level/arrow_finish_direction.h"
#include "game/level/camera_follow.h"
#include "game/level/camera_turn_perspective.h"
#include "game/level/checkpoint.h"
#include "game/level/game_controller.h"
#include "game/level/hero_scene_checks.h"
#include "game/level/level_scene_checks.h"
#include "game/level/player_controller.h"
#include "game/level/turn_camera_script.h"

namespace game {

void RegisterLevelComponents(engine::ComponentRegistry& registry) {
    registry.Register<PlayerController>();
    registry.Register<CameraFollow>();
    registry.Register<CameraTurnPerspective>();
    registry.Register<TurnCameraScript>();
    registry.Register<ArrowFinishDirection>();
    registry.Register<GameController>();
    registry.Register<Checkpoint>();
}

void RegisterLevelSceneChecks(engine::SceneChecks& checks) {
    // The controller's invariants, the hero's, then its checkpoints against
    // the controller's revive points.
    checks.Add(std::string(scenes::kLevelPrefix), [](const engine::Scene& scene, std::vector<std::string>& problems) {
        // No result is tested between these calls, so problems found by one do not keep the next
        // from running. Their order sets the order of the messages.
        CheckLevelScene(scene, problems);
        CheckHeroScene(scene, problems);
        CheckRevivePoints(scene, problems);
    });
}

}  // namespace game
