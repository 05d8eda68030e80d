#include "game/level/turn_camera_script.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/platform/game_math.h"
#include "engine/scene/entity.h"
#include "engine/scene/scene.h"
#include "game/core/tags.h"

namespace game {

void TurnCameraScript::Describe(engine::Schema<TurnCameraScript>& s) {
    s.Field("smoothFactor", &TurnCameraScript::smoothFactor);
    s.Field("lookAtPlayer", &TurnCameraScript::lookAtPlayer);
}

void TurnCameraScript::OnCreate() {
    if (engine::Entity* joy = GetScene().FindWithTag(tags::kFixedJoy)) fixedJoystick = joy->Get<engine::Joystick>();
    playerObject = GetScene().FindWithTag(tags::kPlayer);
    if (engine::Entity* hero = playerObject.Get()) cameraOffset = GetEntity().Position() - hero->Position();
}

void TurnCameraScript::LateUpdate() {
    // The hero is removed at the finish; the camera then stays where it is.
    engine::Entity* hero = playerObject.Get();
    if (hero == nullptr) return;
    const float x = fixedJoystick ? fixedJoystick->Horizontal() : 0.0f;
    rotateAroundPlayer = x != 0.0f;
    // Per frame on purpose: the swing and the smoothing ignore the frame time.
    if (rotateAroundPlayer)
        cameraOffset = glm::angleAxis(x * rotateSpeed * engine::kDeg2Rad, glm::vec3(0, 1, 0)) * cameraOffset;
    const glm::vec3 target = hero->Position() + cameraOffset;
    engine::Entity& self = GetEntity();
    self.SetPosition(engine::Slerp(self.Position(), target, smoothFactor));
    if (lookAtPlayer || rotateAroundPlayer) self.LookAt(hero->Position());
}

}  // namespace game
