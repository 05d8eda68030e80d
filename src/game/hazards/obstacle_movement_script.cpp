#include "game/hazards/obstacle_movement_script.h"

#include "engine/platform/clock.h"
#include "engine/scene/entity.h"
#include "game/core/triangle_wave.h"

namespace game {

void ObstacleMovementScript::Describe(engine::Schema<ObstacleMovementScript>& s) {
    s.Field("maxDistance", &ObstacleMovementScript::maxDistance);
    s.Field("speed", &ObstacleMovementScript::speed);
    s.Field("moveX", &ObstacleMovementScript::moveX);
    s.Field("moveY", &ObstacleMovementScript::moveY);
    s.Field("moveZ", &ObstacleMovementScript::moveZ);
}

void ObstacleMovementScript::OnCreate() {
    const glm::vec3 p = GetEntity().Position();
    startX = p.x;
    startY = p.y;
    startZ = p.z;
}

void ObstacleMovementScript::FixedUpdate() {
    if (!moveX && !moveY && !moveZ) return;
    engine::Entity& self = GetEntity();
    const float d = TriangleWave(Clock().Time(), speed, maxDistance);
    glm::vec3 p = self.Position();
    if (moveX)
        p.x = startX + d;
    else if (moveY)
        p.y = startY + d;
    else
        p.z = startZ + d;
    self.SetPosition(p);
}

void ObstacleMovementScript::AuthorProblems(const std::string& who, std::vector<std::string>& problems) const {
    if (!(moveX || moveY || moveZ)) return;
    if (maxDistance == 0.0f || speed == 0.0f)
        problems.push_back(who + ": ObstacleMovementScript moves along an axis but its " +
                           (maxDistance == 0.0f ? "maxDistance" : "speed") + " is 0, so it never moves");
}

}  // namespace game
