// WheelController: turns its entity steadily about any of its own axes while
// switched on.
#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/component.h"
#include "engine/scene/schema.h"

namespace game {

class WheelController : public engine::Component {
public:
    // Degrees per second about the own X, Y and Z axes, before rotateSpeed.
    glm::vec3 rotateDirection{0.0f};
    float rotateSpeed = 1.0f;
    bool isRotating = false;

    static constexpr std::string_view kTypeName = "WheelController";
    static void Describe(engine::Schema<WheelController>& s);

    void Update() override;
};

}  // namespace game
