#include "game/hazards/rotator.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/platform/clock.h"
#include "engine/platform/game_math.h"
#include "engine/scene/entity.h"

namespace game {

void Rotator::Update() {
    engine::Entity& self = GetEntity();
    const float degrees = speed * Clock().FrameTime();
    // Composed on the local side: the turn is about the entity's own up.
    self.SetLocalRotation(glm::normalize(self.LocalRotation() *
                                         glm::angleAxis(degrees * engine::kDeg2Rad, glm::vec3(0, 1, 0))));
}

}  // namespace game
