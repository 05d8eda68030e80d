/*
 * Works out a bounded turn as a direction vector first, and applies it as a rotation only if that
 * vector is not zero.
 */
#include "game/enemies/face_hero_side.h"

#include "engine/platform/game_math.h"
#include "engine/scene/entity.h"

namespace game {

void FaceHeroSide(engine::Entity& self, const glm::vec3& hero, float maxRadians) {
    const glm::vec3 target(0.0f, 0.0f, hero.z - self.Position().z);
    const glm::vec3 forward = engine::RotateTowards(self.Forward(), target, maxRadians, 0.0f);
    // A zero vector gives LookRotation no direction to look along.
    if (forward.x == 0.0f && forward.y == 0.0f && forward.z == 0.0f) return;
    self.SetRotation(engine::LookRotation(forward, glm::vec3(0, 1, 0)));
}

}  // namespace game
