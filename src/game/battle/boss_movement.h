// BossMovement: keeps the boss facing its target (the hero) every frame,
// tilting when the target is higher or lower.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"

namespace game {

class BossMovement : public engine::Component {
public:
    engine::EntityRef rotateTarget;

    static constexpr std::string_view kTypeName = "BossMovement";
    static void Describe(engine::Schema<BossMovement>& s);
    void Update() override;
    void RotateToTarget();
};

}  // namespace game
