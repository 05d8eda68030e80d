// GroundAttack: on each of the boss's fire-wall sets. The set's own clip calls
// SetAttackingToFalseFire when its wall has swept past (the boss's ground wave
// attack may then end) and HideFireWall, which hides the set for its next raise.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"

namespace game {

class BossAttacks;

class GroundAttack : public engine::Component {
public:
    engine::ComponentRef<BossAttacks> bossAttacks;

    static constexpr std::string_view kTypeName = "GroundAttack";
    static void Describe(engine::Schema<GroundAttack>& s);
    void SetAttackingToFalseFire();
    void HideFireWall();
};

}  // namespace game
