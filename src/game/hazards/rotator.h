// Rotator: turns its entity steadily about its own up axis.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/schema.h"

namespace game {

class Rotator : public engine::Component {
public:
    // Degrees per second; negative turns the other way.
    float speed = 0.0f;

    static constexpr std::string_view kTypeName = "Rotator";
    static void Describe(engine::Schema<Rotator>& s) { s.Field("speed", &Rotator::speed); }

    void Update() override;
};

}  // namespace game
