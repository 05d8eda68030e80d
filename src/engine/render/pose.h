// Pose: a world position, rotation and scale, and the blend between two of
// them that draws a body between its last two physics steps.
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Entity;

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    static Pose Of(const Entity& e);
    // Translation * rotation * scale.
    glm::mat4 Matrix() const;
};

// `alpha` 0 gives `from`, 1 gives `to` (clamped): positions and scales blend
// linearly, rotations along the shorter arc.
Pose InterpolatePose(const Pose& from, const Pose& to, float alpha);

}  // namespace engine
