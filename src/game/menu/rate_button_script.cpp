/*
 * Two button operations without state of their own: one asks the platform services to open the
 * store page, the other asks the current scene to load the menu.
 */
#include "game/menu/rate_button_script.h"

#include "engine/platform/debug_log.h"
#include "engine/services/platform_services.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "game/core/tags.h"

namespace game {

void RateButtonScript::Describe(engine::Schema<RateButtonScript>& s) {
    s.Op("RateButtonPress", &RateButtonScript::RateButtonPress);
    s.Op("ReturnToHomeScreen", &RateButtonScript::ReturnToHomeScreen);
}

void RateButtonScript::RateButtonPress() {
    // Without platform services the press only leaves a log line.
    if (engine::PlatformServices* platform = GetRuntime().Find<engine::PlatformServices>())
        platform->OpenStorePage();
    else
        Log().Write("RateButtonScript: no platform services to open the store page");
}

void RateButtonScript::ReturnToHomeScreen() { GetScene().RequestLoad(std::string(scenes::kMenu)); }

}  // namespace game
