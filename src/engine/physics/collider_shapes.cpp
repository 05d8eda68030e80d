/*
 * Turns a collider's author values and its entity's scale into a Bullet shape. One helper works
 * out the scaled sizes, and building, testing and resizing all go through it, so they agree on the
 * dimensions and on when a shape is too small to exist. The axis chosen there also picks which of
 * the three capsule classes is made, and a later resize must find that same class.
 */
#include "engine/physics/collider_shapes.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

namespace {

// A collider's sizes at a scale: half extents of a box, or radius (x) and
// cylinder length (y) of a sphere or capsule along `axis`.
struct Sizes {
    bool none = true;  // scaled to nothing
    glm::vec3 v{0.0f};
    int axis = 1;
};

Sizes SizesAt(const Collider& c, const glm::vec3& scale) {
    // Mirrored entities have negative scale; only the magnitude matters for sizes.
    const glm::vec3 s = glm::abs(scale);
    Sizes out;
    switch (c.Shape()) {
        case ColliderShape::Box: {
            const auto& box = static_cast<const BoxCollider&>(c);
            out.v = 0.5f * glm::abs(box.size) * s;
            // One flat side is enough to drop the whole box.
            out.none = std::min({out.v.x, out.v.y, out.v.z}) < kMinDimension;
            break;
        }
        case ColliderShape::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(c);
            // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2)
            // gives 1.5.
            out.v.x = std::abs(sphere.radius) * std::max({s.x, s.y, s.z});
            out.none = out.v.x < kMinDimension;
            break;
        }
        case ColliderShape::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            // Clamped before it indexes the scale below.
            out.axis = std::clamp(cap.direction, 0, 2);
            const int axis = out.axis;
            const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
            const float r = std::abs(cap.radius) * across;
            const float h = std::abs(cap.height) * s[axis];
            out.none = r < kMinDimension;
            // Bullet wants the length between the cap centres. Radius 0.5 and height 2 at scale 1
            // leave 1; at scale (3, 1, 1) along y the radius is 1.5, 2 - 3 is negative, and the
            // zero length leaves a ball.
            out.v = glm::vec3(r, std::max(0.0f, h - 2.0f * r), 0.0f);
            break;
        }
    }
    return out;
}

}  // namespace

InRoom<btCollisionShape> MakeColliderShape(ObjectPool& room, const Collider& c, const glm::vec3& scale) {
    const Sizes z = SizesAt(c, scale);
    if (z.none) return nullptr;
    switch (c.Shape()) {
        case ColliderShape::Box:
            return MakeInRoom<btBoxShape, btCollisionShape>(room, ToBt(z.v));
        case ColliderShape::Sphere:
            return MakeInRoom<btSphereShape, btCollisionShape>(room, z.v.x);
        case ColliderShape::Capsule:
            if (z.axis == 0) return MakeInRoom<btCapsuleShapeX, btCollisionShape>(room, z.v.x, z.v.y);
            if (z.axis == 2) return MakeInRoom<btCapsuleShapeZ, btCollisionShape>(room, z.v.x, z.v.y);
            return MakeInRoom<btCapsuleShape, btCollisionShape>(room, z.v.x, z.v.y);
    }
    return nullptr;
}

bool HasColliderShape(const Collider& c, const glm::vec3& scale) { return !SizesAt(c, scale).none; }

// Assigns a fresh shape over the old one, so its address stays the same for whoever points at it.
// The casts rely on the shape having been built for this collider's kind and axis.
void ResizeColliderShape(btCollisionShape& shape, const Collider& c, const glm::vec3& scale) {
    const Sizes z = SizesAt(c, scale);
    switch (c.Shape()) {
        case ColliderShape::Box:
            static_cast<btBoxShape&>(shape) = btBoxShape(ToBt(z.v));
            break;
        case ColliderShape::Sphere:
            static_cast<btSphereShape&>(shape) = btSphereShape(z.v.x);
            break;
        case ColliderShape::Capsule:
            // The axis is an author value: changing it rebuilds the collider.
            if (z.axis == 0)
                static_cast<btCapsuleShapeX&>(shape) = btCapsuleShapeX(z.v.x, z.v.y);
            else if (z.axis == 2)
                static_cast<btCapsuleShapeZ&>(shape) = btCapsuleShapeZ(z.v.x, z.v.y);
            else
                static_cast<btCapsuleShape&>(shape) = btCapsuleShape(z.v.x, z.v.y);
            break;
    }
}

}  // namespace engine
