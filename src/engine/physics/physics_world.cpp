#include "engine/physics/physics_world.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/entity.h"

namespace engine {

namespace {

// What a Bullet object is, kept in its user index 2 so that the pair filter
// and the contact scan need no look-up.
enum ObjectFlags : int {
    kTrigger = 1,  // reports contacts, blocks nothing
    kHasBody = 2,  // belongs to an entity with a rigid body or a mover
    kDynamic = 4,  // a dynamic rigid body
    kNoPairs = 8,  // a body without colliders: touches nothing
};

btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
btTransform MakeTransform(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

constexpr float kMinDimension = 1e-4f;
// The broadphase's fixed limits: bounds beyond this distance from the origin
// are clamped to it (still correct, only slower), and at most this many
// Bullet objects (one per collider, body or mover) exist at once.
constexpr float kWorldHalfSize = 4000.0f;
constexpr unsigned short kMaxObjects = 16000;

// Broadphase pairs worth a narrowphase test: never within one entity, never
// between two entities without a body; trigger pairs always (they report),
// solid pairs only where a dynamic body can respond.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (a->getUserIndex() == b->getUserIndex()) return false;
        const int fa = a->getUserIndex2(), fb = b->getUserIndex2();
        if ((fa | fb) & kNoPairs) return false;
        if (!((fa | fb) & kHasBody)) return false;
        if ((fa | fb) & kTrigger) return true;
        return ((fa | fb) & kDynamic) != 0;
    }
};

// Which objects a query sees: its layer mask, triggers on request, and never
// the asking entity itself.
bool QuerySees(const btCollisionObject* o, int32_t mask, bool triggers, int selfActor) {
    if (o->getUserIndex() == selfActor) return false;
    const int f = o->getUserIndex2();
    if (f & kNoPairs) return false;
    if ((f & kTrigger) && !triggers) return false;
    return (o->getUserIndex3() & mask) != 0;
}

// Whether the segment from..to passes through the box grown by `grow`. The
// broadphase hands queries every object (it keeps no tree for them), so the
// queries cull by bounds themselves before any exact test.
bool SegmentTouchesBox(const btVector3& from, const btVector3& to, const btVector3& lo, const btVector3& hi,
                       const btVector3& grow) {
    float t0 = 0.0f, t1 = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float a = from[axis], d = to[axis] - from[axis];
        const float mn = lo[axis] - grow[axis], mx = hi[axis] + grow[axis];
        if (std::abs(d) < 1e-12f) {
            if (a < mn || a > mx) return false;
            continue;
        }
        float ta = (mn - a) / d, tb = (mx - a) / d;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, int32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QuerySees(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers, -1) &&
               SegmentTouchesBox(m_rayFromWorld, m_rayToWorld, proxy->m_aabbMin, proxy->m_aabbMax, btVector3(0, 0, 0));
    }
    int32_t mask;
    bool triggers;
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, int self, int32_t mask, const btVector3& halfSize)
        : ClosestConvexResultCallback(from, to), self(self), mask(mask), dir((to - from).normalized()),
          halfSize(halfSize) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QuerySees(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, false, self) &&
               SegmentTouchesBox(m_convexFromWorld, m_convexToWorld, proxy->m_aabbMin, proxy->m_aabbMax, halfSize);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                     r.m_hitNormalLocal;
        // A surface the capsule moves along or away from does not stop it;
        // without this a capsule resting against a wall could not slide.
        if (n.dot(dir) > -1e-4f) return btScalar(1);
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    int self;
    int32_t mask;
    btVector3 dir;
    btVector3 halfSize;
};

// The deepest penetration of the mover's capsule into a solid collider, as
// the move that takes it out.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    PenetrationCallback(const btCollisionObject* self, int32_t mask) : self(self), mask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QuerySees(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, false,
                         self->getUserIndex());
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float depth = -cp.getDistance();
        if (depth <= deepest) return 0;
        deepest = depth;
        // The normal is on the second object, pointing at the first.
        push = (w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB) * depth;
        return 0;
    }
    const btCollisionObject* self;
    int32_t mask;
    float deepest = 1e-4f;  // shallower contacts are resting, not stuck
    btVector3 push{0, 0, 0};
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject* probe, int32_t mask, bool triggers, std::vector<int>& hits)
        : probe(probe), mask(mask), triggers(triggers), hits(hits) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QuerySees(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers, -1);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        const btCollisionObject* other =
            w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
        if (cp.getDistance() <= 0) hits.push_back(other->getUserIndex());
        return 0;
    }
    const btCollisionObject* probe;
    int32_t mask;
    bool triggers;
    std::vector<int>& hits;
};

// The solver's work arrays grow to each new peak of contacts; reserving them
// for the bodies present keeps steps free of allocations once warm. The world
// hands it every manifold in one group (splitting into islands would copy
// them into arrays that grow the same way and cannot be reserved), so it
// drops those that need no response, triggers above all, itself.
class Solver : public btSequentialImpulseConstraintSolver {
public:
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                          int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info, btIDebugDraw* debugDraw) override {
        responding_.clear();
        for (int i = 0; i < numManifolds; ++i) {
            const btCollisionObject* a = manifolds[i]->getBody0();
            const btCollisionObject* b = manifolds[i]->getBody1();
            if (a->hasContactResponse() && b->hasContactResponse() &&
                (!a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject()))
                responding_.push_back(manifolds[i]);
        }
        return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
            bodies, numBodies, responding_.empty() ? nullptr : responding_.data(), int(responding_.size()), constraints,
            numConstraints, info, debugDraw);
    }

    void Reserve(int bodies, int contacts) {
        if (responding_.capacity() < size_t(contacts)) responding_.reserve(size_t(contacts));
        if (m_tmpSolverBodyPool.capacity() < bodies) m_tmpSolverBodyPool.reserve(bodies);
        if (m_tmpSolverContactConstraintPool.capacity() < contacts) {
            m_tmpSolverContactConstraintPool.reserve(contacts);
            m_tmpSolverContactFrictionConstraintPool.reserve(contacts);
            m_orderTmpConstraintPool.reserve(contacts);
            m_orderFrictionConstraintPool.reserve(contacts);
        }
    }

private:
    std::vector<btPersistentManifold*> responding_;
};

}  // namespace

// ---------------------------------------------------------------- state

struct PhysicsWorld::Impl {
    enum class Kind : uint8_t { Static, Dynamic, Kinematic, Mover };

    // One collider's shape; `object` is null when the shape is part of the
    // entity's rigid body.
    struct Part {
        Collider* collider = nullptr;
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;
        glm::vec3 offset{0.0f};  // scaled centre in the entity's space
    };

    // Everything physical about one entity.
    struct Actor {
        bool used = false;
        Entity* entity = nullptr;
        uint32_t serial = 0;  // order of joining: sorts contacts and queries
        std::vector<PhysicsComponent*> members;
        RigidBody* body = nullptr;
        CharacterMover* mover = nullptr;
        std::vector<Collider*> colliders;
        bool dirty = true;
        Kind kind = Kind::Static;
        std::vector<Part> parts;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btCollisionShape> ownShape;  // mover capsule, or a body's stand-in
        std::unique_ptr<btRigidBody> rigid;
        std::unique_ptr<btCollisionObject> moverObject;
        uint64_t version = 0;
        glm::vec3 scale{1.0f};
    };

    // An open trigger contact between two entities (key: their serials).
    struct Contact {
        uint64_t key = 0;
        Entity* a = nullptr;
        Entity* b = nullptr;
    };
    struct Found {
        uint64_t key;
        int a, b;
    };
    // An exit owed to `receiver` because `departed` left the world.
    struct Pending {
        EntityRef receiver;
        Entity* departed;
    };
    struct Event {
        Entity* a;
        Entity* b;
    };

    explicit Impl(Runtime& rt)
        : runtime(rt),
          dispatcher(&config),
          world(&dispatcher, &broadphase, &solver, &config) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        // Solve all contacts as one group: islands would be copied into
        // arrays that grow at every new peak of touching bodies.
        world.getSimulationIslandManager()->setSplitIslands(false);
        // Spheres against boxes (balls on floors, spheres in trigger boxes)
        // have an exact test; the general one runs a penetration search
        // every step for a sphere inside a box.
        boxSphere.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        for (auto* v : {&open, &nextOpen}) v->reserve(256);
        found.reserve(256);
        ends.reserve(256);
        begins.reserve(256);
        pending.reserve(64);
        probeShape.setUnscaledRadius(1.0f);
        probe.setCollisionShape(&probeShape);
    }

    Runtime& runtime;
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    // Sweep and prune suits many bodies moving a little each step. Queries
    // (rays, sweeps, overlaps) scan the objects' bounds instead of keeping a
    // second tree up to date every step for them.
    btAxisSweep3 broadphase{btVector3(-kWorldHalfSize, -kWorldHalfSize, -kWorldHalfSize),
                            btVector3(kWorldHalfSize, kWorldHalfSize, kWorldHalfSize), kMaxObjects + 1, nullptr, true};
    Solver solver;
    btDiscreteDynamicsWorld world;
    PairFilter filter;
    btSphereShape probeShape{1.0f};
    btCollisionObject probe;

    std::vector<Actor> actors;
    std::vector<int> freeActors;
    uint32_t nextSerial = 1;
    std::vector<Contact> open, nextOpen;
    std::vector<Found> found;
    std::vector<Pending> pending;
    bool deliveringPending = false;
    std::vector<Event> ends, begins;
    std::vector<int> overlapHits;
    bool frameClosing = false;

    static uint64_t Key(uint32_t a, uint32_t b) {
        if (a > b) std::swap(a, b);
        return (uint64_t(a) << 32) | b;
    }

    // ------------------------------------------------------------ building

    static std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const glm::vec3& scale) {
        const glm::vec3 s = glm::abs(scale);
        if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
            const glm::vec3 he = 0.5f * glm::abs(box->size) * s;
            if (std::min({he.x, he.y, he.z}) < kMinDimension) return nullptr;
            return std::make_unique<btBoxShape>(ToBt(he));
        }
        if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
            const float r = std::abs(sphere->radius) * std::max({s.x, s.y, s.z});
            if (r < kMinDimension) return nullptr;
            return std::make_unique<btSphereShape>(r);
        }
        if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
            const int axis = std::clamp(cap->direction, 0, 2);
            const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
            const float r = std::abs(cap->radius) * across;
            const float h = std::abs(cap->height) * s[axis];
            if (r < kMinDimension) return nullptr;
            const float cylinder = std::max(0.0f, h - 2.0f * r);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
        return nullptr;
    }

    static int ColliderLayer(const Collider* c) { return c ? c->LayerBit() : 1; }

    // The sweep-and-prune handle records the bounds only on a later update,
    // and the queries cull by those recorded bounds: update at once.
    void AddObject(btCollisionObject* o) {
        world.addCollisionObject(o, -1, -1);
        world.updateSingleAabb(o);
    }

    // Removes the entity's Bullet objects, keeping a dynamic body's velocity.
    void Teardown(Actor& a) {
        if (a.rigid) {
            if (a.body && a.kind == Kind::Dynamic) {
                a.body->velocity_ = ToGlm(a.rigid->getLinearVelocity());
                a.body->angularVelocity_ = ToGlm(a.rigid->getAngularVelocity());
            }
            world.removeRigidBody(a.rigid.get());
            a.rigid.reset();
        }
        if (a.moverObject) {
            world.removeCollisionObject(a.moverObject.get());
            a.moverObject.reset();
        }
        for (Part& p : a.parts)
            if (p.object) world.removeCollisionObject(p.object.get());
        a.parts.clear();
        a.compound.reset();
        a.ownShape.reset();
    }

    void PlacePart(const Actor& a, Part& p, const glm::vec3& pos, const glm::quat& rot) {
        if (!p.object) return;
        p.object->setWorldTransform(MakeTransform(pos + rot * p.offset, rot));
        if (p.object->getBroadphaseHandle()) world.updateSingleAabb(p.object.get());
    }

    glm::vec3 MoverCentre(const Actor& a, const glm::vec3& pos, const glm::quat& rot) const {
        return pos + rot * (a.mover->centre * a.scale);
    }

    void Build(int index) {
        Actor& a = actors[index];
        Teardown(a);
        a.dirty = false;
        Entity& e = *a.entity;
        const glm::vec3 pos = e.Position();
        const glm::quat rot = e.Rotation();
        a.scale = e.LossyScale();
        a.version = e.TransformVersion();
        a.kind = a.mover ? Kind::Mover : a.body ? (a.body->isKinematic ? Kind::Kinematic : Kind::Dynamic) : Kind::Static;
        const size_t needed = a.colliders.size() + 1;
        if (size_t(world.getNumCollisionObjects()) + needed > kMaxObjects) {
            runtime.Log().Write("physics: the world holds " + std::to_string(world.getNumCollisionObjects()) +
                                " objects, its limit; " + e.UniqueName() + " is not simulated");
            return;
        }

        for (Collider* c : a.colliders) {
            Part p;
            p.collider = c;
            p.shape = MakeShape(*c, a.scale);
            if (!p.shape) continue;  // scaled to nothing: gone until it grows back
            p.offset = c->centre * a.scale;
            a.parts.push_back(std::move(p));
        }

        const bool hasBody = a.kind != Kind::Static;
        auto makeObject = [&](Part& p, int extraFlags, int btFlags) {
            p.object = std::make_unique<btCollisionObject>();
            p.object->setCollisionShape(p.shape.get());
            const bool trigger = p.collider->isTrigger;
            p.object->setCollisionFlags(btFlags | (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
            p.object->setFriction(p.collider->friction);
            p.object->setRestitution(p.collider->bounciness);
            p.object->setUserIndex(index);
            p.object->setUserIndex2((trigger ? kTrigger : 0) | extraFlags);
            p.object->setUserIndex3(p.collider->LayerBit());
            PlacePart(a, p, pos, rot);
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
            a.ownShape = std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2.0f * r));
            a.moverObject = std::make_unique<btCollisionObject>();
            a.moverObject->setCollisionShape(a.ownShape.get());
            a.moverObject->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            a.moverObject->setUserIndex(index);
            a.moverObject->setUserIndex2(kHasBody);
            a.moverObject->setUserIndex3(a.mover->LayerBit());
            a.moverObject->setWorldTransform(MakeTransform(MoverCentre(a, pos, rot), glm::quat(1, 0, 0, 0)));
            AddObject(a.moverObject.get());
            a.moverObject->forceActivationState(DISABLE_DEACTIVATION);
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
        std::vector<Part*> bodyParts;
        for (Part& p : a.parts)
            if (p.collider->isTrigger != anySolid) bodyParts.push_back(&p);
        const bool bodyIsTrigger = !anySolid && !bodyParts.empty();

        btCollisionShape* shape = nullptr;
        int flags = kHasBody | (dynamic ? kDynamic : 0) | (bodyIsTrigger ? kTrigger : 0);
        if (bodyParts.empty()) {
            a.ownShape = std::make_unique<btSphereShape>(0.01f);
            shape = a.ownShape.get();
            flags |= kNoPairs;
        } else if (bodyParts.size() == 1 && bodyParts[0]->offset == glm::vec3(0.0f)) {
            shape = bodyParts[0]->shape.get();
        } else {
            a.compound = std::make_unique<btCompoundShape>(true, int(bodyParts.size()));
            for (Part* p : bodyParts) a.compound->addChildShape(MakeTransform(p->offset, glm::quat(1, 0, 0, 0)), p->shape.get());
            shape = a.compound.get();
        }
        const Collider* first = bodyParts.empty() ? nullptr : bodyParts[0]->collider;

        const float mass = dynamic ? rb.EffectiveMass() : 0.0f;
        btVector3 inertia(0, 0, 0);
        if (dynamic) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = MakeTransform(pos, rot);
        info.m_friction = first ? first->friction : 0.6f;
        info.m_restitution = first ? first->bounciness : 0.0f;
        info.m_linearDamping = std::clamp(rb.drag, 0.0f, 1.0f);
        info.m_angularDamping = std::clamp(rb.angularDrag, 0.0f, 1.0f);
        a.rigid = std::make_unique<btRigidBody>(info);
        btRigidBody& body = *a.rigid;
        int btFlags = body.getCollisionFlags();
        // A zero mass marks a body static; a kinematic one is moved, not fixed.
        if (!dynamic) btFlags = (btFlags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        if (bodyIsTrigger || bodyParts.empty()) btFlags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        body.setCollisionFlags(btFlags);
        body.setUserIndex(index);
        body.setUserIndex2(flags);
        body.setUserIndex3(ColliderLayer(first));
        body.setAngularFactor(btVector3(rb.freezeRotationX ? 0 : 1, rb.freezeRotationY ? 0 : 1, rb.freezeRotationZ ? 0 : 1));
        if (dynamic && !rb.useGravity) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        world.addRigidBody(&body, -1, -1);
        world.updateSingleAabb(&body);
        if (dynamic && !rb.useGravity) body.setGravity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
        if (dynamic) {
            body.setLinearVelocity(ToBt(rb.velocity_));
            body.setAngularVelocity(ToBt(rb.angularVelocity_));
        }
        for (Part& p : a.parts)
            if (std::find(bodyParts.begin(), bodyParts.end(), &p) == bodyParts.end())
                makeObject(p, kHasBody, btCollisionObject::CF_KINEMATIC_OBJECT);
    }

    // The entity was moved (or re-parented, or scaled) by code: the physics
    // follows it; a body keeps its velocity.
    void Follow(int index) {
        Actor& a = actors[index];
        Entity& e = *a.entity;
        // Re-parenting keeps the world scale up to rounding; only a real
        // change of size rebuilds the shapes.
        const glm::vec3 d = glm::abs(e.LossyScale() - a.scale);
        if (std::max({d.x, d.y, d.z}) > 1e-5f * std::max(1.0f, glm::length(a.scale))) {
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
        a.version = e.TransformVersion();
    }

    void SyncAll() {
        bool built = false;
        for (size_t i = 0; i < actors.size(); ++i) {
            Actor& a = actors[i];
            if (!a.used) continue;
            if (a.dirty) {
                Build(int(i));
                built = true;
            } else if (a.entity->TransformVersion() != a.version) {
                Follow(int(i));
            }
        }
        if (built) Reserve();
    }

    // Room for a few contacts per body, and for twice the contacts of the
    // busiest step so far, in every list a step fills.
    void Reserve() {
        int bodies = 0;
        for (const Actor& a : actors) bodies += a.used && a.kind != Kind::Static;
        solver.Reserve(bodies + 1, 4 * bodies + 64);
        const size_t pairs = size_t(2 * bodies + 64);
        for (auto* v : {&open, &nextOpen})
            if (v->capacity() < pairs) v->reserve(pairs);
        if (found.capacity() < pairs) found.reserve(pairs);
        if (ends.capacity() < pairs) ends.reserve(pairs);
        if (begins.capacity() < pairs) begins.reserve(pairs);
    }

    void WriteBack() {
        for (Actor& a : actors) {
            if (!a.used || a.kind != Kind::Dynamic || !a.rigid) continue;
            Entity& e = *a.entity;
            const btTransform& t = a.rigid->getWorldTransform();
            const glm::vec3 pos = ToGlm(t.getOrigin());
            const glm::quat rot = ToGlm(t.getRotation());
            e.SetPosition(pos);
            e.SetRotation(rot);
            for (Part& p : a.parts) PlacePart(a, p, pos, rot);
            a.version = e.TransformVersion();
        }
    }

    // ------------------------------------------------------------ actors

    int NewActor(Entity& e) {
        int index;
        if (!freeActors.empty()) {
            index = freeActors.back();
            freeActors.pop_back();
        } else {
            index = int(actors.size());
            actors.emplace_back();
        }
        Actor& a = actors[index];
        a = Actor{};
        a.used = true;
        a.entity = &e;
        a.serial = nextSerial++;
        return index;
    }

    // The entity's open contacts end: each other side is owed its exit.
    void EndContactsOf(Actor& a) {
        Entity* self = a.entity;
        auto keep = open.begin();
        for (auto it = open.begin(); it != open.end(); ++it) {
            const uint32_t lo = uint32_t(it->key >> 32), hi = uint32_t(it->key);
            if (lo != a.serial && hi != a.serial) {
                *keep++ = *it;
                continue;
            }
            Entity* other = it->a == self ? it->b : it->a;
            pending.push_back(Pending{other->Ref(), self});
        }
        open.erase(keep, open.end());
    }

    void FreeActor(int index) {
        Actor& a = actors[index];
        Entity* entity = a.entity;
        EndContactsOf(a);
        Teardown(a);
        a = Actor{};
        freeActors.push_back(index);
        // A removal after this frame's end-of-frame hook (a delayed removal
        // that falls due) frees the entity before any later hook: deliver now.
        if (frameClosing && entity->IsRemoved()) DeliverPending();
    }

    // ------------------------------------------------------------ contacts

    void CollectContacts() {
        found.clear();
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int points = m->getNumContacts();
            if (points == 0) continue;
            const btCollisionObject* oa = m->getBody0();
            const btCollisionObject* ob = m->getBody1();
            if (!((oa->getUserIndex2() | ob->getUserIndex2()) & kTrigger)) continue;
            bool touching = false;
            for (int j = 0; j < points && !touching; ++j) touching = m->getContactPoint(j).getDistance() <= 0;
            if (!touching) continue;
            int ia = oa->getUserIndex(), ib = ob->getUserIndex();
            if (actors[ia].serial > actors[ib].serial) std::swap(ia, ib);
            found.push_back(Found{Key(actors[ia].serial, actors[ib].serial), ia, ib});
        }
        std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) { return x.key < y.key; });
        found.erase(std::unique(found.begin(), found.end(), [](const Found& x, const Found& y) { return x.key == y.key; }),
                    found.end());

        ends.clear();
        begins.clear();
        nextOpen.clear();
        size_t i = 0, j = 0;
        while (i < open.size() || j < found.size()) {
            if (j == found.size() || (i < open.size() && open[i].key < found[j].key)) {
                ends.push_back(Event{open[i].a, open[i].b});
                ++i;
            } else if (i == open.size() || found[j].key < open[i].key) {
                const Contact c{found[j].key, actors[found[j].a].entity, actors[found[j].b].entity};
                begins.push_back(Event{c.a, c.b});
                nextOpen.push_back(c);
                ++j;
            } else {
                nextOpen.push_back(open[i]);
                ++i;
                ++j;
            }
        }
        open.swap(nextOpen);
    }

    void DeliverPending() {
        // Handlers may end more contacts while this runs; the loop picks
        // them up as well (a nested call leaves them to it).
        if (deliveringPending) return;
        deliveringPending = true;
        for (size_t i = 0; i < pending.size(); ++i) {
            const Pending p = pending[i];
            if (Entity* r = p.receiver.Get()) r->SendTriggerExit(*p.departed);
        }
        pending.clear();
        deliveringPending = false;
    }

    void Deliver() {
        DeliverPending();
        // The entities stay in memory through the step even if a handler
        // removes them; Send* skips entities that are gone or inactive.
        for (const Event& ev : ends) {
            ev.a->SendTriggerExit(*ev.b);
            ev.b->SendTriggerExit(*ev.a);
        }
        for (const Event& ev : begins) {
            ev.a->SendTriggerEnter(*ev.b);
            ev.b->SendTriggerEnter(*ev.a);
        }
        ends.clear();
        begins.clear();
    }

    void Clear() {
        for (Actor& a : actors) {
            if (!a.used) continue;
            Teardown(a);
            for (PhysicsComponent* c : a.members) {
                c->actor_ = -1;
                if (auto* rb = dynamic_cast<RigidBody*>(c)) {
                    rb->velocity_ = glm::vec3(0.0f);
                    rb->angularVelocity_ = glm::vec3(0.0f);
                }
            }
        }
        actors.clear();
        freeActors.clear();
        open.clear();
        pending.clear();
        ends.clear();
        begins.clear();
    }
};

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(Runtime& runtime) : impl_(std::make_unique<Impl>(runtime)) {}

PhysicsWorld::~PhysicsWorld() {
    for (auto& a : impl_->actors)
        for (PhysicsComponent* c : a.members) c->world_ = nullptr;
    impl_->Clear();
}

void PhysicsWorld::SetGravity(const glm::vec3& g) { impl_->world.setGravity(ToBt(g)); }
glm::vec3 PhysicsWorld::Gravity() const { return ToGlm(impl_->world.getGravity()); }

void PhysicsWorld::Input() { impl_->frameClosing = false; }

void PhysicsWorld::PhysicsStep(float dt) {
    Impl& m = *impl_;
    m.SyncAll();
    m.world.stepSimulation(dt, 0);
    m.WriteBack();
    m.CollectContacts();
    m.Deliver();
}

void PhysicsWorld::EndOfFrame() {
    impl_->frameClosing = true;
    impl_->DeliverPending();
}

void PhysicsWorld::SceneClearing() { impl_->Clear(); }

size_t PhysicsWorld::OpenContactCount() const { return impl_->open.size(); }

// ---------------------------------------------------------------- membership

void PhysicsWorld::Join(PhysicsComponent& c) {
    if (c.actor_ >= 0) return;
    Impl& m = *impl_;
    Entity& e = c.GetEntity();
    int index = -1;
    for (const auto& comp : e.Components()) {
        auto* pc = dynamic_cast<PhysicsComponent*>(comp.get());
        if (pc && pc != &c && pc->actor_ >= 0 && pc->world_ == this) {
            index = pc->actor_;
            break;
        }
    }
    if (index < 0) index = m.NewActor(e);
    Impl::Actor& a = m.actors[index];
    a.members.push_back(&c);
    a.dirty = true;
    c.actor_ = index;
    c.world_ = this;
    if (auto* rb = dynamic_cast<RigidBody*>(&c)) {
        if (a.body)
            m.runtime.Log().Write("physics: " + e.UniqueName() + " has a second RigidBody; it is ignored");
        else
            a.body = rb;
        if (!rb->isKinematic && rb->mass <= 0.0f)
            m.runtime.Log().Write("physics: " + e.UniqueName() + " RigidBody mass " + std::to_string(rb->mass) +
                                  " is not above 0; simulated as 0.001");
    } else if (auto* mover = dynamic_cast<CharacterMover*>(&c)) {
        if (a.mover)
            m.runtime.Log().Write("physics: " + e.UniqueName() + " has a second CharacterMover; it is ignored");
        else
            a.mover = mover;
        if (mover->layer < 0 || mover->layer > 31)
            m.runtime.Log().Write("physics: " + e.UniqueName() + " CharacterMover layer " +
                                  std::to_string(mover->layer) + " is outside 0..31; using 0");
    } else if (auto* col = dynamic_cast<Collider*>(&c)) {
        a.colliders.push_back(col);
        if (auto* cap = dynamic_cast<CapsuleCollider*>(col); cap && (cap->direction < 0 || cap->direction > 2))
            m.runtime.Log().Write("physics: " + e.UniqueName() + " CapsuleCollider direction " +
                                  std::to_string(cap->direction) + " is not 0, 1 or 2; using the nearest");
        if (col->layer < 0 || col->layer > 31)
            m.runtime.Log().Write("physics: " + e.UniqueName() + " collider layer " + std::to_string(col->layer) +
                                  " is outside 0..31; using 0");
    }
    if (a.body && a.mover && (static_cast<Component*>(a.body) == &c || static_cast<Component*>(a.mover) == &c))
        m.runtime.Log().Write("physics: " + e.UniqueName() + " has a CharacterMover; its RigidBody is ignored");
}

void PhysicsWorld::Leave(PhysicsComponent& c) {
    if (c.actor_ < 0) return;
    Impl& m = *impl_;
    const int index = c.actor_;
    Impl::Actor& a = m.actors[index];
    c.actor_ = -1;
    a.members.erase(std::remove(a.members.begin(), a.members.end(), &c), a.members.end());
    if (auto* rb = dynamic_cast<RigidBody*>(&c); rb && a.body == rb) {
        // A body that leaves the world loses its motion; one set while it is
        // out applies when it returns.
        if (a.rigid) {
            m.world.removeRigidBody(a.rigid.get());
            a.rigid.reset();
        }
        a.body = nullptr;
        rb->velocity_ = glm::vec3(0.0f);
        rb->angularVelocity_ = glm::vec3(0.0f);
    }
    if (a.mover == &c) a.mover = nullptr;
    a.colliders.erase(std::remove(a.colliders.begin(), a.colliders.end(), &c), a.colliders.end());
    if (a.members.empty())
        m.FreeActor(index);
    else
        a.dirty = true;
}

void PhysicsWorld::Removed(Entity& e) {
    Impl& m = *impl_;
    // Before this frame's end-of-frame hook, that hook delivers while the
    // entity can still be read; after it, the entity is freed first.
    if (!m.frameClosing) return;
    for (const Impl::Pending& p : m.pending)
        if (p.departed == &e) {
            m.DeliverPending();
            return;
        }
}

void PhysicsWorld::Refresh(PhysicsComponent& c) {
    if (c.actor_ >= 0) impl_->actors[c.actor_].dirty = true;
}

// ---------------------------------------------------------------- bodies

glm::vec3 PhysicsWorld::Velocity(const RigidBody& b) const {
    const auto& a = impl_->actors[b.actor_];
    if (a.rigid && a.body == &b && a.kind == Impl::Kind::Dynamic) return ToGlm(a.rigid->getLinearVelocity());
    return b.velocity_;
}

void PhysicsWorld::SetVelocity(RigidBody& b, const glm::vec3& v) {
    auto& a = impl_->actors[b.actor_];
    if (a.rigid && a.body == &b && a.kind == Impl::Kind::Dynamic)
        a.rigid->setLinearVelocity(ToBt(v));
    else
        b.velocity_ = v;
}

glm::vec3 PhysicsWorld::AngularVelocity(const RigidBody& b) const {
    const auto& a = impl_->actors[b.actor_];
    if (a.rigid && a.body == &b && a.kind == Impl::Kind::Dynamic) return ToGlm(a.rigid->getAngularVelocity());
    return b.angularVelocity_;
}

void PhysicsWorld::SetAngularVelocity(RigidBody& b, const glm::vec3& v) {
    auto& a = impl_->actors[b.actor_];
    if (a.rigid && a.body == &b && a.kind == Impl::Kind::Dynamic)
        a.rigid->setAngularVelocity(ToBt(v));
    else
        b.angularVelocity_ = v;
}

void PhysicsWorld::AddImpulse(RigidBody& b, const glm::vec3& impulse) {
    auto& a = impl_->actors[b.actor_];
    if (a.rigid && a.body == &b && a.kind == Impl::Kind::Dynamic)
        a.rigid->applyCentralImpulse(ToBt(impulse));
    else
        b.velocity_ += impulse / b.EffectiveMass();
}

void PhysicsWorld::AddForce(RigidBody& b, const glm::vec3& force) {
    auto& a = impl_->actors[b.actor_];
    if (a.rigid && a.body == &b && a.kind == Impl::Kind::Dynamic) a.rigid->applyCentralForce(ToBt(force));
}

// ---------------------------------------------------------------- queries

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int32_t layerMask,
                           RaycastHit* hit, bool hitTriggers) {
    Impl& m = *impl_;
    const float len = glm::length(direction);
    if (!(len > 1e-9f) || !(maxDistance > 0.0f)) return false;
    maxDistance = std::min(maxDistance, 1e6f);
    m.SyncAll();
    const glm::vec3 dir = direction / len;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    RayCallback cb(from, to, layerMask, hitTriggers);
    m.world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    if (hit) {
        hit->entity = m.actors[cb.m_collisionObject->getUserIndex()].entity;
        hit->point = ToGlm(cb.m_hitPointWorld);
        const glm::vec3 n = ToGlm(cb.m_hitNormalWorld);
        hit->normal = glm::length(n) > 1e-6f ? glm::normalize(n) : -dir;
        hit->distance = cb.m_closestHitFraction * maxDistance;
    }
    return true;
}

size_t PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, int32_t layerMask,
                                   std::vector<Entity*>& out, bool hitTriggers) {
    Impl& m = *impl_;
    out.clear();
    if (!(radius > 0.0f)) return 0;
    m.SyncAll();
    m.probeShape.setUnscaledRadius(radius);
    m.probe.setWorldTransform(MakeTransform(centre, glm::quat(1, 0, 0, 0)));
    m.overlapHits.clear();
    OverlapCallback cb(&m.probe, layerMask, hitTriggers, m.overlapHits);
    m.world.contactTest(&m.probe, cb);
    auto& hits = m.overlapHits;
    std::sort(hits.begin(), hits.end(),
              [&](int x, int y) { return m.actors[x].serial < m.actors[y].serial; });
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    for (int i : hits) out.push_back(m.actors[i].entity);
    return out.size();
}

// ---------------------------------------------------------------- mover

uint32_t PhysicsWorld::Move(CharacterMover& mover, const glm::vec3& displacement) {
    Impl& m = *impl_;
    m.SyncAll();
    Impl::Actor& a = m.actors[mover.actor_];
    Entity& e = *a.entity;
    if (a.mover != &mover || !a.moverObject) {
        e.Translate(displacement);
        mover.grounded_ = false;
        mover.contacts_ = kMoverNone;
        return kMoverNone;
    }
    const glm::vec3 pos0 = e.Position();
    const glm::quat rot = e.Rotation();
    const glm::vec3 offset = m.MoverCentre(a, pos0, rot) - pos0;
    glm::vec3 pos = pos0 + offset;
    const float skin = std::max(0.0f, mover.skinWidth);
    const float cosLimit = std::cos(glm::radians(std::clamp(mover.slopeLimit, 0.0f, 90.0f)));
    auto* shape = static_cast<btConvexShape*>(a.ownShape.get());
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 halfSize = 0.5f * (hi - lo) + btVector3(skin, skin, skin);
    uint32_t contacts = kMoverNone;
    // Something moved into the capsule since its last move (a platform, a
    // door): step out of it first, or the sweeps below would start inside.
    for (int iteration = 0; iteration < 4; ++iteration) {
        a.moverObject->setWorldTransform(MakeTransform(pos, glm::quat(1, 0, 0, 0)));
        PenetrationCallback pc(a.moverObject.get(), mover.collisionMask);
        m.world.contactTest(a.moverObject.get(), pc);
        if (pc.push.isZero()) break;
        const glm::vec3 out = ToGlm(pc.push);
        pos += out + glm::normalize(out) * skin;
    }
    glm::vec3 remaining = displacement;
    for (int iteration = 0; iteration < 4; ++iteration) {
        const float len = glm::length(remaining);
        if (len < 1e-6f) break;
        const glm::vec3 dir = remaining / len;
        const btVector3 from = ToBt(pos), to = ToBt(pos + remaining);
        SweepCallback cb(from, to, mover.actor_, mover.collisionMask, halfSize);
        const btQuaternion upright(0, 0, 0, 1);
        m.world.convexSweepTest(shape, btTransform(upright, from), btTransform(upright, to), cb, 0.0f);
        if (!cb.hasHit()) {
            pos += remaining;
            break;
        }
        glm::vec3 n = ToGlm(cb.m_hitNormalWorld);
        const float nl = glm::length(n);
        n = nl > 1e-6f ? n / nl : -dir;
        const float travel = std::max(0.0f, cb.m_closestHitFraction * len - skin);
        pos += dir * travel;
        if (n.y >= cosLimit)
            contacts |= kMoverBelow;
        else if (n.y <= -cosLimit)
            contacts |= kMoverAbove;
        else
            contacts |= kMoverSides;
        remaining -= dir * travel;
        remaining -= n * glm::dot(remaining, n);
    }
    e.SetPosition(pos - offset);
    a.moverObject->setWorldTransform(MakeTransform(pos, glm::quat(1, 0, 0, 0)));
    m.world.updateSingleAabb(a.moverObject.get());
    for (auto& p : a.parts) m.PlacePart(a, p, e.Position(), rot);
    a.version = e.TransformVersion();
    mover.contacts_ = contacts;
    mover.grounded_ = (contacts & kMoverBelow) != 0;
    return contacts;
}

}  // namespace engine
