#include "game/game.h"

#include "engine/assets/assets.h"
#include "engine/scene/schema.h"
#include "game/audio/audio_registration.h"
#include "game/battle/battle_registration.h"
#include "game/boat/boat_registration.h"
#include "game/core/tags.h"
#include "game/enemies/enemies_registration.h"
#include "game/hazards/hazards_registration.h"
#include "game/level/arrow_finish_direction.h"
#include "game/level/camera_follow.h"
#include "game/level/camera_turn_perspective.h"
#include "game/level/checkpoint.h"
#include "game/level/game_controller.h"
#include "game/level/hero_scene_checks.h"
#include "game/level/level_scene_checks.h"
#include "game/level/player_controller.h"
#include "game/level/turn_camera_script.h"
#include "game/menu/menu_registration.h"

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    registry.Register<PlayerController>("PlayerController");
    registry.Register<CameraFollow>("CameraFollow");
    registry.Register<CameraTurnPerspective>("CameraTurnPerspective");
    registry.Register<TurnCameraScript>("TurnCameraScript");
    registry.Register<ArrowFinishDirection>("ArrowFinishDirection");
    registry.Register<GameController>("GameController");
    registry.Register<Checkpoint>("Checkpoint");
    RegisterMenuComponents(registry);
    RegisterHazardComponents(registry);
    RegisterEnemyComponents(registry);
    RegisterSoundtrackComponents(registry);
    RegisterBattleComponents(registry);
    RegisterBoatComponents(registry);
}

void RegisterGameSceneChecks(engine::SceneChecks& checks) {
    // One check per level scene: the controller's invariants, the hero's, then
    // its checkpoints against the controller's revive points.
    checks.Add(std::string(scenes::kLevelPrefix), [](const engine::Scene& scene, std::vector<std::string>& problems) {
        CheckLevelScene(scene, problems);
        CheckHeroScene(scene, problems);
        CheckBoatScene(scene, problems);
        CheckRevivePoints(scene, problems);
        CheckHazardScene(scene, problems);
        CheckEnemyScene(scene, problems);
        CheckSoundtrackScene(scene, problems);
    });
    RegisterBattleSceneChecks(checks);
}

void RegisterGameAnimationChecks(engine::SceneChecks& checks, std::shared_ptr<engine::AnimationLibrary> library) {
    checks.Add(std::string(scenes::kLevelPrefix), [library](const engine::Scene& scene, std::vector<std::string>& problems) {
        CheckHazardAnimations(scene, *library, problems);
        CheckEnemyAnimations(scene, *library, problems);
    });
    RegisterMenuSceneChecks(checks);
}

}  // namespace game
