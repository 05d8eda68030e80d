// The turn guards and shooters share: toward the hero's side of the level
// along z only, at a bounded rate, never aiming sideways or up.
#pragma once

#include <glm/vec3.hpp>

namespace engine {
class Entity;
}

namespace game {

// Turns `self` so its forward moves toward (0, 0, hero.z - self.z) by at most
// `maxRadians`, keeping its length, then looks along the result with the
// world's up. A hero level with it in z leaves the heading as it is.
void FaceHeroSide(engine::Entity& self, const glm::vec3& hero, float maxRadians);

}  // namespace game
