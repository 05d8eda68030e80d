/*
 * Describes an upright capsule's authored fields, works out its world-space size and starts its
 * moves. With a physics world, the move is handed over and the world writes back the grounded and
 * contact state; without one, the entity is simply translated.
 */
#include "engine/physics/character_mover.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/scene/entity.h"

namespace engine {

void CharacterMover::Describe(Schema<CharacterMover>& s) {
    s.Field("radius", &CharacterMover::radius);
    s.Field("height", &CharacterMover::height);
    s.Field("centre", &CharacterMover::centre);
    s.Field("slopeLimit", &CharacterMover::slopeLimit);
    s.Field("skinWidth", &CharacterMover::skinWidth);
    s.Field("layer", &CharacterMover::layer);
    s.Field("collisionMask", &CharacterMover::collisionMask);
}

uint32_t CharacterMover::Move(const glm::vec3& displacement) {
    if (PhysicsWorld* w = World()) return w->Move(*this, displacement);
    GetEntity().Translate(displacement);
    // Nothing is touched in a free move, so results left by an earlier one are cleared.
    grounded_ = false;
    contacts_ = kMoverNone;
    return contacts_;
}

// Takes the larger of the x and z scales to keep the capsule round: radius 0.5 at scale (2, 1, 3)
// gives 1.5.
float CharacterMover::ScaledRadius() const {
    const glm::vec3 s = glm::abs(GetEntity().LossyScale());
    return std::abs(radius) * std::max(s.x, s.z);
}

float CharacterMover::ScaledHeight() const {
    const float h = std::abs(height) * std::abs(GetEntity().LossyScale().y);
    // Never shorter than its two caps: radius 0.5 and height 0.6 at scale 1 give 1.0, a sphere.
    return std::max(h, 2.0f * ScaledRadius());
}

CharacterMover::Bounds CharacterMover::GetBounds() const {
    const Entity& e = GetEntity();
    Bounds b;
    // The offset is in the entity's own space, so it is scaled first, then turned, then added to
    // the position.
    b.centre = e.Position() + e.Rotation() * (centre * e.LossyScale());
    const float r = ScaledRadius();
    b.extents = glm::vec3(r, 0.5f * ScaledHeight(), r);
    return b;
}

}  // namespace engine
