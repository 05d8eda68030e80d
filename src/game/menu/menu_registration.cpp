/*
 * Hands the menu's component types to the registry and hooks its two validation functions to the
 * "Start" scene.
 */
#include "game/menu/menu_registration.h"

#include "engine/assets/assets.h"
#include "engine/scene/schema.h"
#include "game/menu/how_to_play_destroy.h"
#include "game/menu/menu_boss_level.h"
#include "game/menu/menu_level_button.h"
#include "game/menu/menu_loading_script.h"
#include "game/menu/menu_scene_checks.h"
#include "game/menu/menu_script.h"
#include "game/menu/rate_button_script.h"
#include "game/menu/shop_card.h"

namespace game {

void RegisterMenuComponents(engine::ComponentRegistry& registry) {
    registry.Register<MenuScript>();
    registry.Register<MenuLevelButton>();
    registry.Register<MenuBossLevel>();
    registry.Register<RateButtonScript>();
    registry.Register<HowToPlayDestroy>();
    registry.Register<MenuLoadingScript>();
    registry.Register<ShopCard>();
}

void RegisterMenuSceneChecks(engine::SceneChecks& checks) {
    checks.Add("Start", CheckMenuScene);
    // Registered apart from CheckMenuScene, so a button whose scene does not exist yet is reported
    // as a warning and not as a problem.
    checks.AddWarning("Start", ComingSoonWarnings);
}

}  // namespace game
