// RateButtonScript: on buttons that open the game's page in the app store
// (RateButtonPress) or go back to the menu (ReturnToHomeScreen).
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/schema.h"

namespace game {

class RateButtonScript : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "RateButtonScript";
    static void Describe(engine::Schema<RateButtonScript>& s);

    void RateButtonPress();
    void ReturnToHomeScreen();
};

}  // namespace game
