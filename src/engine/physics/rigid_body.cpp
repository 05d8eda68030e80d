/*
 * Sends velocity, impulse and force calls to the PhysicsWorld while the body is joined, and
 * otherwise works on the velocities stored here. The world falls back to the same stored fields
 * when the component has no dynamic Bullet body.
 */
#include "engine/physics/rigid_body.h"

#include "engine/physics/physics_world.h"

namespace engine {

void RigidBody::Describe(Schema<RigidBody>& s) {
    s.Field("mass", &RigidBody::mass);
    s.Field("isKinematic", &RigidBody::isKinematic);
    s.Field("useGravity", &RigidBody::useGravity);
    s.Field("drag", &RigidBody::drag);
    s.Field("angularDrag", &RigidBody::angularDrag);
    s.Field("freezeRotationX", &RigidBody::freezeRotationX);
    s.Field("freezeRotationY", &RigidBody::freezeRotationY);
    s.Field("freezeRotationZ", &RigidBody::freezeRotationZ);
}

glm::vec3 RigidBody::Velocity() const {
    if (PhysicsWorld* w = World()) return w->Velocity(*this);
    return velocity_;
}

void RigidBody::SetVelocity(const glm::vec3& v) {
    if (PhysicsWorld* w = World())
        w->SetVelocity(*this, v);
    else
        velocity_ = v;
}

glm::vec3 RigidBody::AngularVelocity() const {
    if (PhysicsWorld* w = World()) return w->AngularVelocity(*this);
    return angularVelocity_;
}

void RigidBody::SetAngularVelocity(const glm::vec3& v) {
    if (PhysicsWorld* w = World())
        w->SetAngularVelocity(*this, v);
    else
        angularVelocity_ = v;
}

// Outside a world, an impulse of 6 at mass 2 adds 3 to the stored velocity; mass 0 divides by
// 0.001.
void RigidBody::AddImpulse(const glm::vec3& impulse) {
    if (isKinematic) return;
    if (PhysicsWorld* w = World())
        w->AddImpulse(*this, impulse);
    else
        velocity_ += impulse / EffectiveMass();
}

// Outside a world the force is dropped, as no field stores it for later.
void RigidBody::AddForce(const glm::vec3& force) {
    if (isKinematic) return;
    if (PhysicsWorld* w = World()) w->AddForce(*this, force);
}

void RigidBody::SetKinematic(bool kinematic) {
    // An unchanged flag returns early and spares a rebuild.
    if (isKinematic == kinematic) return;
    isKinematic = kinematic;
    Refresh();
}

}  // namespace engine
