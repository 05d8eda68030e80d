/*
 * Turns an entity about its own axes each frame while its switch is on.
 */
#include "game/hazards/wheel_controller.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/platform/clock.h"
#include "engine/platform/game_math.h"
#include "engine/scene/entity.h"

namespace game {

void WheelController::Describe(engine::Schema<WheelController>& s) {
    s.Field("rotateDirection", &WheelController::rotateDirection);
    s.Field("rotateSpeed", &WheelController::rotateSpeed);
    s.Field("isRotating", &WheelController::isRotating);
}

void WheelController::Update() {
    if (!isRotating) return;
    engine::Entity& self = GetEntity();
    // Scaling by frame time keeps the speed independent of frame rate: direction (0, 0, 1), speed
    // 90 and 0.02 s give 1.8 degrees.
    const glm::vec3 turn = rotateDirection * rotateSpeed * Clock().FrameTime();
    self.SetLocalRotation(glm::normalize(self.LocalRotation() * engine::EulerToQuat(turn)));
}

}  // namespace game
