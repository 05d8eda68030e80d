#include "engine/physics/collider_shapes.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

std::unique_ptr<btCollisionShape> MakeColliderShape(const Collider& c, const glm::vec3& scale) {
    const glm::vec3 s = glm::abs(scale);
    switch (c.Shape()) {
        case ColliderShape::Box: {
            const auto& box = static_cast<const BoxCollider&>(c);
            const glm::vec3 he = 0.5f * glm::abs(box.size) * s;
            if (std::min({he.x, he.y, he.z}) < kMinDimension) return nullptr;
            return std::make_unique<btBoxShape>(ToBt(he));
        }
        case ColliderShape::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(c);
            const float r = std::abs(sphere.radius) * std::max({s.x, s.y, s.z});
            if (r < kMinDimension) return nullptr;
            return std::make_unique<btSphereShape>(r);
        }
        case ColliderShape::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            const int axis = std::clamp(cap.direction, 0, 2);
            const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
            const float r = std::abs(cap.radius) * across;
            const float h = std::abs(cap.height) * s[axis];
            if (r < kMinDimension) return nullptr;
            const float cylinder = std::max(0.0f, h - 2.0f * r);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    return nullptr;
}

}  // namespace engine
