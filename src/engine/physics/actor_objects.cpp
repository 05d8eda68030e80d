#include "engine/physics/world_state.h"

#include <algorithm>
#include <string>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_shapes.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/entity.h"

// The Bullet objects of one entity: built from its record, moved after it,
// taken down when it leaves.

namespace engine {

// The queries cull by the recorded bounds: record them at once.
void PhysicsWorld::Impl::AddObject(btCollisionObject* o) {
    world.addCollisionObject(o, -1, -1);
    world.updateSingleAabb(o);
}

// A static collider only needs a place in the broadphase: it pairs with
// bodies and answers queries from there. The world's own list of objects,
// which every step walks several times over (bounds, islands, the solver's
// bodies), is left to what moves, so that a step costs nothing per static
// collider.
void PhysicsWorld::Impl::AddStatic(btCollisionObject* o) {
    // The bounds the world would record (grown by the contact threshold), so
    // that the object goes into the tree once, with its final bounds, among
    // the objects at rest.
    btVector3 lo, hi;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    const btVector3 grow(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    o->setBroadphaseHandle(broadphase.CreateFixedProxy(lo - grow, hi + grow, o));
}

void PhysicsWorld::Impl::RemoveStatic(btCollisionObject* o) {
    btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (!proxy) return;
    if (clearing) {  // the scene goes: the trees are emptied in one go after
        o->setBroadphaseHandle(nullptr);
        return;
    }
    broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
    broadphase.destroyProxy(proxy, &dispatcher);
    o->setBroadphaseHandle(nullptr);
}

// Removes the entity's Bullet objects, keeping a dynamic body's velocity.
void PhysicsWorld::Impl::Teardown(int index) {
    Actor& a = actors[index];
    if (a.parked) {
        a.parked = false;  // a hidden entity's objects are out of the world already
    } else {
        if (a.rigid && a.body && a.kind == Kind::Dynamic) {
            a.body->velocity_ = ToGlm(a.rigid->getLinearVelocity());
            a.body->angularVelocity_ = ToGlm(a.rigid->getAngularVelocity());
        }
        Detach(index);
    }
    movingObjects -= int(a.rigid || a.parkedRigid) + int(bool(a.moverObject));
    a.rigid.reset();
    a.parkedRigid.reset();
    a.moverObject.reset();
    a.parts.clear();
    a.compound.reset();
    a.ownShape.reset();
}

// Takes the entity's Bullet objects out of the world, keeping them.
void PhysicsWorld::Impl::Detach(int index) {
    Actor& a = actors[index];
    if (a.rigid) {
        if (a.kind == Kind::Dynamic) dynamics.erase(std::find(dynamics.begin(), dynamics.end(), index));
        world.removeRigidBody(a.rigid.get());
    }
    if (a.moverObject) world.removeCollisionObject(a.moverObject.get());
    for (Part& p : a.parts) {
        if (!p.object) continue;
        if (p.isStatic)
            RemoveStatic(p.object.get());
        else
            world.removeCollisionObject(p.object.get());
    }
}

void PhysicsWorld::Impl::DropRigid(int index) {
    Actor& a = actors[index];
    if (!a.rigid) return;
    --movingObjects;
    if (a.kind == Kind::Dynamic) dynamics.erase(std::find(dynamics.begin(), dynamics.end(), index));
    world.removeRigidBody(a.rigid.get());
    a.rigid.reset();
}

void PhysicsWorld::Impl::RecordBounds(int index) {
    Actor& a = actors[index];
    if (a.moverObject) world.updateSingleAabb(a.moverObject.get());
    for (Part& p : a.parts)
        if (p.object && p.object->getBroadphaseHandle()) world.updateSingleAabb(p.object.get());
}

void PhysicsWorld::Impl::PlacePart(const Actor& a, Part& p, const glm::vec3& pos, const glm::quat& rot) {
    if (!p.object) return;
    p.object->setWorldTransform(MakeTransform(pos + rot * p.offset, rot));
    if (p.object->getBroadphaseHandle()) world.updateSingleAabb(p.object.get());
}

glm::vec3 PhysicsWorld::Impl::MoverCentre(const Actor& a, const glm::vec3& pos, const glm::quat& rot) const {
    return pos + rot * (a.mover->centre * a.scale);
}

void PhysicsWorld::Impl::Build(int index) {
    Teardown(index);
    Actor& a = actors[index];
    a.dirty = false;
    Entity& e = *a.entity;
    const glm::vec3 pos = e.Position();
    const glm::quat rot = e.Rotation();
    a.scale = e.LossyScale();
    a.kind = a.mover ? Kind::Mover : a.body ? (a.body->isKinematic ? Kind::Kinematic : Kind::Dynamic) : Kind::Static;

    for (Collider* c : a.colliders) {
        Part p;
        p.collider = c;
        p.shape = MakeColliderShape(room, *c, a.scale);
        if (!p.shape) continue;  // scaled to nothing: gone until it grows back
        p.offset = c->centre * a.scale;
        a.parts.push_back(std::move(p));
    }

    const bool hasBody = a.kind != Kind::Static;
    auto makeObject = [&](Part& p, int extraFlags, int btFlags) {
        p.object = MakeInRoom<btCollisionObject>(room);
        p.object->setCollisionShape(p.shape.get());
        const bool trigger = p.collider->isTrigger;
        p.object->setCollisionFlags(btFlags | (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        p.object->setFriction(p.collider->friction);
        p.object->setRestitution(p.collider->bounciness);
        p.object->setUserIndex(index);
        p.object->setUserIndex2((trigger ? kTrigger : 0) | extraFlags);
        p.object->setUserIndex3(p.collider->LayerBit());
        PlacePart(a, p, pos, rot);
        p.isStatic = !hasBody;
        if (p.isStatic)
            AddStatic(p.object.get());
        else
            AddObject(p.object.get());
        // Static objects never sleep-check or refresh their bounds on
        // their own: they are moved only here, by code.
        p.object->forceActivationState(hasBody ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    };

    if (a.kind == Kind::Static) {
        for (Part& p : a.parts) makeObject(p, 0, btCollisionObject::CF_STATIC_OBJECT);
        return;
    }

    if (a.kind == Kind::Mover) {
        const float r = std::max(a.mover->ScaledRadius(), kMinDimension);
        const float h = a.mover->ScaledHeight();
        a.ownShape = MakeInRoom<btCapsuleShape, btCollisionShape>(room, r, std::max(0.0f, h - 2.0f * r));
        a.moverObject = MakeInRoom<btCollisionObject>(room);
        a.moverObject->setCollisionShape(a.ownShape.get());
        a.moverObject->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        a.moverObject->setUserIndex(index);
        a.moverObject->setUserIndex2(kHasBody);
        a.moverObject->setUserIndex3(a.mover->LayerBit());
        a.moverObject->setWorldTransform(MakeTransform(MoverCentre(a, pos, rot), glm::quat(1, 0, 0, 0)));
        AddObject(a.moverObject.get());
        a.moverObject->forceActivationState(DISABLE_DEACTIVATION);
        ++movingObjects;
        for (Part& p : a.parts) makeObject(p, kHasBody, btCollisionObject::CF_KINEMATIC_OBJECT);
        return;
    }

    // A rigid body: its solid colliders are its shape; its triggers ride
    // along as objects of their own. A body of triggers only is itself a
    // trigger.
    RigidBody& rb = *a.body;
    const bool dynamic = a.kind == Kind::Dynamic;
    bool anySolid = false;
    for (const Part& p : a.parts) anySolid |= !p.collider->isTrigger;
    // The parts the body is made of (told apart in place: a build in the
    // middle of play adds nothing to the heap for them).
    auto inBody = [anySolid](const Part& p) { return p.collider->isTrigger != anySolid; };
    size_t bodyCount = 0;
    Part* firstPart = nullptr;
    for (Part& p : a.parts) {
        if (!inBody(p)) continue;
        if (bodyCount++ == 0) firstPart = &p;
    }
    const bool bodyIsTrigger = !anySolid && bodyCount > 0;

    btCollisionShape* shape = nullptr;
    int flags = kHasBody | (dynamic ? kDynamic : 0) | (bodyIsTrigger ? kTrigger : 0);
    if (bodyCount == 0) {
        a.ownShape = MakeInRoom<btSphereShape, btCollisionShape>(room, 0.01f);
        shape = a.ownShape.get();
        flags |= kNoPairs;
    } else if (bodyCount == 1 && firstPart->offset == glm::vec3(0.0f)) {
        shape = firstPart->shape.get();
    } else {
        a.compound = std::make_unique<btCompoundShape>(true, int(bodyCount));
        for (Part& p : a.parts) {
            if (!inBody(p)) continue;
            p.bodyChild = a.compound->getNumChildShapes();
            a.compound->addChildShape(MakeTransform(p.offset, glm::quat(1, 0, 0, 0)), p.shape.get());
        }
        shape = a.compound.get();
    }
    const Collider* first = firstPart ? firstPart->collider : nullptr;

    const float mass = dynamic ? rb.EffectiveMass() : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (dynamic) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = MakeTransform(pos, rot);
    info.m_friction = first ? first->friction : 0.6f;
    info.m_restitution = first ? first->bounciness : 0.0f;
    info.m_linearDamping = std::clamp(rb.drag, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(rb.angularDrag, 0.0f, 1.0f);
    a.rigid = MakeInRoom<btRigidBody>(room, info);
    btRigidBody& body = *a.rigid;
    int btFlags = body.getCollisionFlags();
    // A zero mass marks a body static; a kinematic one is moved, not fixed.
    if (!dynamic) btFlags = (btFlags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    if (bodyIsTrigger || bodyCount == 0) btFlags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(btFlags);
    body.setUserIndex(index);
    body.setUserIndex2(flags);
    body.setUserIndex3(first ? first->LayerBit() : 1);
    body.setAngularFactor(btVector3(rb.freezeRotationX ? 0 : 1, rb.freezeRotationY ? 0 : 1, rb.freezeRotationZ ? 0 : 1));
    if (dynamic && !rb.useGravity) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // A body that turns alike about every axis (a ball) feels no gyroscopic
    // torque: skip its solve, which would give back the same spin.
    if (inertia.x() == inertia.y() && inertia.y() == inertia.z())
        body.setFlags(body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    world.addRigidBody(&body, -1, -1);
    ++movingObjects;
    if (dynamic) dynamics.insert(std::lower_bound(dynamics.begin(), dynamics.end(), index), index);
    world.updateSingleAabb(&body);
    if (dynamic && !rb.useGravity) body.setGravity(btVector3(0, 0, 0));
    body.forceActivationState(DISABLE_DEACTIVATION);
    if (dynamic) {
        body.setLinearVelocity(ToBt(rb.velocity_));
        body.setAngularVelocity(ToBt(rb.angularVelocity_));
    }
    for (Part& p : a.parts)
        if (!inBody(p)) makeObject(p, kHasBody, btCollisionObject::CF_KINEMATIC_OBJECT);
}

// The entity was moved (or re-parented, or scaled) by code: the physics
// follows it; a body keeps its velocity.
// Contact points found with the old sizes would outlive them (a shrunk
// trigger would still touch): the object's pairs start afresh.
void PhysicsWorld::Impl::ForgetContacts(btCollisionObject* o) {
    if (btBroadphaseProxy* proxy = o->getBroadphaseHandle())
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
}

// The entity's scale changed: its shapes take their new sizes in place (a
// platform that shrinks every frame rebuilds nothing). False when a collider
// shrinks to nothing or grows back, which needs a build.
bool PhysicsWorld::Impl::Rescale(int index) {
    Actor& a = actors[index];
    if (a.dirty) return false;
    const glm::vec3 scale = a.entity->LossyScale();
    size_t k = 0;
    for (Collider* c : a.colliders) {
        const bool had = k < a.parts.size() && a.parts[k].collider == c;
        if (had != HasColliderShape(*c, scale)) return false;
        k += had;
    }
    if (k != a.parts.size()) return false;
    a.scale = scale;
    for (Part& p : a.parts) {
        ResizeColliderShape(*p.shape, *p.collider, scale);
        p.offset = p.collider->centre * scale;
        if (p.object) ForgetContacts(p.object.get());
    }
    if (a.moverObject) {
        const float r = std::max(a.mover->ScaledRadius(), kMinDimension);
        const float h = a.mover->ScaledHeight();
        static_cast<btCapsuleShape&>(*a.ownShape) = btCapsuleShape(r, std::max(0.0f, h - 2.0f * r));
        ForgetContacts(a.moverObject.get());
    }
    if (a.rigid) {
        if (a.compound) {
            for (const Part& p : a.parts)
                if (p.bodyChild >= 0)
                    a.compound->updateChildTransform(p.bodyChild, MakeTransform(p.offset, glm::quat(1, 0, 0, 0)), false);
            a.compound->recalculateLocalAabb();
        }
        if (a.kind == Kind::Dynamic) {
            const float mass = a.body->EffectiveMass();
            btVector3 inertia(0, 0, 0);
            a.rigid->getCollisionShape()->calculateLocalInertia(mass, inertia);
            a.rigid->setMassProps(mass, inertia);
            a.rigid->updateInertiaTensor();
        }
        ForgetContacts(a.rigid.get());
    }
    return true;
}

void PhysicsWorld::Impl::Follow(int index) {
    Actor& a = actors[index];
    Entity& e = *a.entity;
    // Re-parenting keeps the world scale up to rounding; only a real
    // change of size resizes the shapes.
    const glm::vec3 d = glm::abs(e.LossyScale() - a.scale);
    if (std::max({d.x, d.y, d.z}) > 1e-5f * std::max(1.0f, glm::length(a.scale)) && !Rescale(index)) {
        Build(index);
        return;
    }
    const glm::vec3 pos = e.Position();
    const glm::quat rot = e.Rotation();
    if (a.rigid) {
        const btTransform t = MakeTransform(pos, rot);
        a.rigid->setWorldTransform(t);
        // Also the interpolation pose, so that a kinematic body moved by
        // code is a teleport and hands no speed to what it touches.
        a.rigid->setInterpolationWorldTransform(t);
        world.updateSingleAabb(a.rigid.get());
    }
    if (a.moverObject) {
        a.moverObject->setWorldTransform(MakeTransform(MoverCentre(a, pos, rot), glm::quat(1, 0, 0, 0)));
        world.updateSingleAabb(a.moverObject.get());
    }
    for (Part& p : a.parts) PlacePart(a, p, pos, rot);
}

}  // namespace engine
