// Collider: the shape of an entity for the physics world, the base of
// BoxCollider, SphereCollider and CapsuleCollider. Sizes are in the entity's
// own space and scale with it. Without a RigidBody on the same entity a
// collider is static: it blocks bodies and, when its entity is moved by code,
// follows it. A trigger blocks nothing and reports contacts instead.
#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/physics/physics_component.h"
#include "engine/scene/schema.h"

namespace engine {

enum class ColliderShape : uint8_t { Box, Sphere, Capsule };

class Collider : public PhysicsComponent {
public:
    explicit Collider(ColliderShape shape) : PhysicsComponent(PhysicsRole::Collider), shape_(shape) {}
    // Which of BoxCollider, SphereCollider and CapsuleCollider this is.
    ColliderShape Shape() const { return shape_; }

    // --- author
    bool isTrigger = false;
    int32_t layer = 0;  // 0..31
    glm::vec3 centre{0.0f};
    float friction = 0.6f;
    float bounciness = 0.0f;

    // The layer as a mask bit; a layer outside 0..31 reads as layer 0.
    int32_t LayerBit() const { return layer >= 0 && layer < 32 ? int32_t(uint32_t(1) << layer) : 1; }

protected:
    template <class T>
    static void DescribeCommon(Schema<T>& s) {
        s.Field("isTrigger", static_cast<bool T::*>(&T::isTrigger));
        s.Field("layer", static_cast<int32_t T::*>(&T::layer));
        s.Field("centre", static_cast<glm::vec3 T::*>(&T::centre));
        s.Field("friction", static_cast<float T::*>(&T::friction));
        s.Field("bounciness", static_cast<float T::*>(&T::bounciness));
    }

private:
    const ColliderShape shape_;
};

}  // namespace engine
