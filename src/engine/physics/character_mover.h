// CharacterMover: an upright capsule that moves only when asked to, by a
// displacement, sliding along the colliders it meets instead of passing
// through them. It is not pushed by bodies and feels no gravity of its own
// (its user adds a falling move); it takes part in trigger contacts as a body.
#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/physics/physics_component.h"
#include "engine/scene/schema.h"

namespace engine {

class CharacterMover : public PhysicsComponent {
public:
    CharacterMover() : PhysicsComponent(PhysicsRole::Mover) {}
    // --- author
    float radius = 0.5f;
    float height = 2.0f;  // total, caps included
    glm::vec3 centre{0.0f};
    // Surfaces up to this many degrees from level count as ground.
    float slopeLimit = 45.0f;
    // Gap kept between the capsule and what it touches.
    float skinWidth = 0.02f;
    int32_t layer = 0;
    // Layers whose colliders block the capsule.
    int32_t collisionMask = -1;

    static constexpr std::string_view kTypeName = "CharacterMover";
    static void Describe(Schema<CharacterMover>& s);

    // Moves by `displacement` (world units) and returns MoverContact bits.
    // Without a world the entity moves freely.
    uint32_t Move(const glm::vec3& displacement);
    // The last Move touched ground below the capsule.
    bool IsGrounded() const { return grounded_; }
    uint32_t LastContacts() const { return contacts_; }

    // World bounds of the capsule (axis-aligned box).
    struct Bounds {
        glm::vec3 centre{0.0f};
        glm::vec3 extents{0.0f};  // half sizes
    };
    Bounds GetBounds() const;
    float ScaledRadius() const;
    float ScaledHeight() const;

    int32_t LayerBit() const { return layer >= 0 && layer < 32 ? int32_t(uint32_t(1) << layer) : 1; }

private:
    friend class PhysicsWorld;
    bool grounded_ = false;
    uint32_t contacts_ = 0;
};

}  // namespace engine
