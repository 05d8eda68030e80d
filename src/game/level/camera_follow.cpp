#include "game/level/camera_follow.h"

#include <algorithm>

#include "engine/platform/clock.h"
#include "engine/platform/game_math.h"
#include "engine/scene/entity.h"
#include "engine/scene/scene.h"
#include "game/core/tags.h"

namespace game {

void CameraFollow::Describe(engine::Schema<CameraFollow>& s) {
    s.Field("followSpeed", &CameraFollow::followSpeed);
    s.Field("offsetX", &CameraFollow::offsetX);
    s.Field("offsetZ", &CameraFollow::offsetZ);
    s.Field("offsetY", &CameraFollow::offsetY);
}

void CameraFollow::OnCreate() {
    player = GetScene().FindWithTag(tags::kPlayer);
}

void CameraFollow::Update() {
    // A dead hero is only deactivated, so the camera stays on the spot of death;
    // a finished hero is removed and the handle reads empty.
    engine::Entity* hero = player.Get();
    if (hero == nullptr || isGameOverCamera) return;
    const float t = std::clamp(followSpeed * Clock().FrameTime(), 0.0f, 1.0f);
    engine::Entity& self = GetEntity();
    const glm::vec3 cam = self.Position();
    const glm::vec3 target = hero->Position();
    const float x = engine::Lerp(cam.x, target.x + offsetX, t);
    const float z = engine::Lerp(cam.z, target.z + offsetZ, t);
    const float y = engine::Lerp(cam.y, target.y + offsetY, t);
    self.SetPosition(glm::vec3(x, y, z));
}

}  // namespace game
