// TurnCameraScript: the orbit camera. The fixed joystick (tag "FixedJoy")
// swings the camera around the hero; otherwise it trails the hero at the
// offset it has built up.
#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"
#include "engine/ui/joystick.h"

namespace game {

class TurnCameraScript : public engine::Component {
public:
    engine::ComponentRef<engine::Joystick> fixedJoystick;
    engine::EntityRef playerObject;
    // Degrees of swing per frame at full deflection.
    float rotateSpeed = 2.5f;
    // Camera position minus hero position; every swing of the scene adds up here.
    glm::vec3 cameraOffset{0.0f};
    // Interpolation factor per frame, 0..1.
    float smoothFactor = 0.5f;
    bool lookAtPlayer = false;
    bool rotateAroundPlayer = false;

    static constexpr std::string_view kTypeName = "TurnCameraScript";
    static void Describe(engine::Schema<TurnCameraScript>& s);

    void OnCreate() override;
    void LateUpdate() override;
};

}  // namespace game
