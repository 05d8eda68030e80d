// PlatformSpellsAttack: a component the battle hero's entity carries with no fields and
// no behaviour of its own; scenes place it so the hero's layout stays whole.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/schema.h"

namespace game {

class PlatformSpellsAttack : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "PlatformSpellsAttack";
    static void Describe(engine::Schema<PlatformSpellsAttack>&) {}
};

}  // namespace game
