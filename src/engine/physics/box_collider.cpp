/*
 * Lists a box's authored fields for the schema, the shared collider ones before its size.
 */
#include "engine/physics/box_collider.h"

namespace engine {

void BoxCollider::Describe(Schema<BoxCollider>& s) {
    DescribeCommon(s);
    s.Field("size", &BoxCollider::size);
}

}  // namespace engine
