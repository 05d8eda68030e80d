/*
 * Lists a capsule's authored fields for the schema, the shared collider ones before its radius,
 * height and axis.
 */
#include "engine/physics/capsule_collider.h"

namespace engine {

void CapsuleCollider::Describe(Schema<CapsuleCollider>& s) {
    DescribeCommon(s);
    s.Field("radius", &CapsuleCollider::radius);
    s.Field("height", &CapsuleCollider::height);
    s.Field("direction", &CapsuleCollider::direction);
}

}  // namespace engine
