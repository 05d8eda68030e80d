/*
 * Registers the sphere's radius after the fields that DescribeCommon adds.
 */
#include "engine/physics/sphere_collider.h"

namespace engine {

void SphereCollider::Describe(Schema<SphereCollider>& s) {
    DescribeCommon(s);
    s.Field("radius", &SphereCollider::radius);
}

}  // namespace engine
