// CapsuleCollider: a capsule of `radius` and total `height` (caps included)
// around `centre`, along the entity's own axis `direction` (0 x, 1 y, 2 z).
#pragma once
#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    float radius = 0.5f;
    float height = 2.0f;
    int32_t direction = 1;

    static constexpr std::string_view kTypeName = "CapsuleCollider";
    static void Describe(Schema<CapsuleCollider>& s);
};

}  // namespace engine
