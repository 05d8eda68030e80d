/*
 * Moves an entity along one axis by setting start plus wave afresh each step, so no error builds
 * up. TakeStart must run before FollowStroke, which otherwise strokes from the world origin.
 */
#include "game/core/axis_mover.h"

#include "engine/platform/clock.h"
#include "engine/scene/entity.h"
#include "game/core/triangle_wave.h"

namespace game {

void AxisMover::TakeStart() {
    const glm::vec3 p = GetEntity().Position();
    startX = p.x;
    startY = p.y;
    startZ = p.z;
}

void AxisMover::FollowStroke() {
    if (!HasAxis()) return;
    engine::Entity& self = GetEntity();
    const float d = TriangleWave(Clock().SceneTime(), speed, maxDistance);
    glm::vec3 p = self.Position();
    if (moveX)
        p.x = startX + d;
    else if (moveY)
        p.y = startY + d;
    else
        p.z = startZ + d;
    self.SetPosition(p);
}

}  // namespace game
