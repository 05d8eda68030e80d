// RigidBody: makes its entity's colliders one moving body. Dynamic bodies fall
// under gravity, take velocities, forces and impulses, and write their pose back
// to the entity after each step; kinematic bodies follow their entity and push
// dynamic bodies without being pushed. Code may move the entity at any time:
// before the next step the body is moved there and keeps its velocity.
#pragma once
#include <glm/vec3.hpp>

#include "engine/physics/physics_component.h"
#include "engine/scene/schema.h"

namespace engine {

class RigidBody : public PhysicsComponent {
public:
    RigidBody() : PhysicsComponent(PhysicsRole::Body) {}
    // --- author
    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;
    // Linear and angular damping, fractions of the speed lost per second (0..1).
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;

    static constexpr std::string_view kTypeName = "RigidBody";
    static void Describe(Schema<RigidBody>& s);

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 AngularVelocity() const;  // radians per second
    void SetAngularVelocity(const glm::vec3& v);
    // An instantaneous impulse: the velocity changes by impulse / mass at once.
    // Kinematic bodies ignore it.
    void AddImpulse(const glm::vec3& impulse);
    // A force acting through the next step.
    void AddForce(const glm::vec3& force);
    void SetKinematic(bool kinematic);
    // The mass actually simulated (author values <= 0 read as 0.001).
    float EffectiveMass() const { return mass > 0.001f ? mass : 0.001f; }

private:
    friend class PhysicsWorld;
    // Kept while the body is not in a world (an inactive entity): a velocity
    // set before the entity is shown again applies when it rejoins.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
};

}  // namespace engine
