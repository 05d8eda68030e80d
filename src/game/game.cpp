#include "game/game.h"

#include "engine/assets/assets.h"
#include "engine/scene/schema.h"
#include "game/audio/audio_registration.h"
#include "game/battle/battle_registration.h"
#include "game/boat/boat_registration.h"
#include "game/core/core.h"
#include "game/enemies/enemies_registration.h"
#include "game/hazards/hazards_registration.h"
#include "game/level/level_registration.h"
#include "game/menu/menu_registration.h"

namespace game {

// Each area of the game lists its own components and checks in its
// *_registration.cpp; a new area adds one line to each list here.
void RegisterGameComponents(engine::ComponentRegistry& registry) {
    RegisterCoreComponents(registry);
    RegisterLevelComponents(registry);
    RegisterMenuComponents(registry);
    RegisterHazardComponents(registry);
    RegisterEnemyComponents(registry);
    RegisterSoundtrackComponents(registry);
    RegisterBattleComponents(registry);
    RegisterBoatComponents(registry);
}

void RegisterGameSceneChecks(engine::SceneChecks& checks, std::shared_ptr<engine::AnimationLibrary> library) {
    RegisterLevelSceneChecks(checks);
    RegisterBoatSceneChecks(checks);
    RegisterHazardSceneChecks(checks, library);
    RegisterEnemySceneChecks(checks, library);
    RegisterSoundtrackSceneChecks(checks);
    RegisterBattleSceneChecks(checks);
    RegisterMenuSceneChecks(checks);
}

}  // namespace game
