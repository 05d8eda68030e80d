// SphereCollider: a sphere of `radius` around `centre`; the entity's largest
// scale component scales the radius.
#pragma once
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    float radius = 0.5f;

    static constexpr std::string_view kTypeName = "SphereCollider";
    static void Describe(Schema<SphereCollider>& s);
};

}  // namespace engine
