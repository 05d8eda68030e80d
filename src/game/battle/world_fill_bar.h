// WorldFillBar: draws an Image's fill as a bar in the world, for HP bars that
// float over a minion. The Image on this entity keeps the fill (0..1) as the
// game sets it; every frame the child `fill` is scaled along x to match and
// kept flat toward the camera's side.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"

namespace game {

class WorldFillBar : public engine::Component {
public:
    engine::EntityRef fill;
    // The fill child's full width.
    float width = 1.0f;

    static constexpr std::string_view kTypeName = "WorldFillBar";
    static void Describe(engine::Schema<WorldFillBar>& s);
    void OnCreate() override;
    void LateUpdate() override;

private:
    float shown_ = -1.0f;
};

}  // namespace game
