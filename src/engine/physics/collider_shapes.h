// The Bullet shape of a collider at an entity's scale. Private to the physics
// module.
#pragma once
#include <glm/vec3.hpp>

#include "engine/physics/in_room.h"

class btCollisionShape;

namespace engine {

class Collider;

// Below this half size (or radius) a shape is scaled to nothing.
inline constexpr float kMinDimension = 1e-4f;

// The collider's shape at the entity's lossy `scale`, made in `room`, or null
// when the scale shrinks it to nothing.
InRoom<btCollisionShape> MakeColliderShape(ObjectPool& room, const Collider& c, const glm::vec3& scale);

// Whether the collider has a shape at that scale (is not scaled to nothing).
bool HasColliderShape(const Collider& c, const glm::vec3& scale);

// Gives `shape`, made by MakeColliderShape for `c`, the sizes of `c` at a new
// scale, in place: the same object with the values a new one would have.
// Only for a scale at which HasColliderShape holds.
void ResizeColliderShape(btCollisionShape& shape, const Collider& c, const glm::vec3& scale);

}  // namespace engine
