// The Bullet shape of a collider at an entity's scale. Private to the physics
// module.
#pragma once
#include <memory>

#include <glm/vec3.hpp>

class btCollisionShape;

namespace engine {

class Collider;

// Below this half size (or radius) a shape is scaled to nothing.
inline constexpr float kMinDimension = 1e-4f;

// The collider's shape at the entity's lossy `scale`, or null when the scale
// shrinks it to nothing.
std::unique_ptr<btCollisionShape> MakeColliderShape(const Collider& c, const glm::vec3& scale);

}  // namespace engine
