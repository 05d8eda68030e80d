// MenuLoadingScript: marks the menu's loading screen. It has no fields and no
// behaviour; the level and battle buttons show its entity while their scene
// loads.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/schema.h"

namespace game {

class MenuLoadingScript : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "MenuLoadingScript";
    static void Describe(engine::Schema<MenuLoadingScript>&) {}
};

}  // namespace game
