// The state behind PhysicsWorld, shared by the files that each do one job of
// it: physics_world.cpp (the step, bodies, delivery), world_membership.cpp
// (join and leave), actor_objects.cpp (an entity's Bullet objects),
// world_queries.cpp (rays and overlaps) and character_sweep.cpp (the mover).
// Private to the physics module.
#pragma once
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/contact_book.h"
#include "engine/physics/in_room.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/tree_broadphase.h"
#include "engine/scene/handle.h"
#include "engine/scene/object_pool.h"

namespace engine {

class Collider;

// Broadphase pairs worth a narrowphase test: never within one entity, never
// between two entities without a body; trigger pairs always (they report),
// solid pairs only where a dynamic body can respond.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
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
                                          const btContactSolverInfo& info, btIDebugDraw* debugDraw) override;
    void Reserve(int bodies, int contacts);

private:
    std::vector<btPersistentManifold*> responding_;
};

// The dynamics world without the pose Bullet predicts for every body before
// a step: only continuous collision reads it (the step's own integration
// works it out afresh), and the world runs without it. Damping is applied
// as before.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
};

// A side of a trigger contact: the entity, and a handle that tells later
// whether it still exists.
struct ContactParty {
    Entity* entity = nullptr;
    EntityRef ref;
};

struct PhysicsWorld::Impl final : TransformWatcher {
    enum class Kind : uint8_t { Static, Dynamic, Kinematic, Mover };

    // One collider's shape; `object` is null when the shape is part of the
    // entity's rigid body.
    struct Part {
        Collider* collider = nullptr;
        InRoom<btCollisionShape> shape;
        InRoom<btCollisionObject> object;
        glm::vec3 offset{0.0f};  // scaled centre in the entity's space
        bool isStatic = false;   // in the broadphase only (AddStatic)
        int bodyChild = -1;      // its place in the body's compound shape
    };

    // A record's lists and its Bullet objects (shapes, collision objects, the
    // rigid body; not a compound shape) take their room from the world's
    // pool: a level's thousands of records cost a few blocks, and clearing
    // the scene hands the room back without a free per object or list.
    template <class T>
    using List = std::vector<T, PoolAllocator<T>>;

    // Everything physical about one entity.
    struct Actor {
        explicit Actor(ObjectPool* room = nullptr)
            : members(PoolAllocator<PhysicsComponent*>(room)), colliders(PoolAllocator<Collider*>(room)),
              parts(PoolAllocator<Part>(room)) {}
        bool used = false;
        Entity* entity = nullptr;
        uint32_t serial = 0;  // order of joining: sorts contacts and queries
        List<PhysicsComponent*> members;
        RigidBody* body = nullptr;
        CharacterMover* mover = nullptr;
        List<Collider*> colliders;
        bool dirty = true;
        Kind kind = Kind::Static;
        List<Part> parts;
        std::unique_ptr<btCompoundShape> compound;
        InRoom<btCollisionShape> ownShape;  // mover capsule, or a body's stand-in
        InRoom<btRigidBody> rigid;
        InRoom<btCollisionObject> moverObject;
        bool queued = false;       // listed in `moved`
        bool follow = false;       // the entity moved: place the objects after it
        bool staleBounds = false;  // the objects moved: record their bounds
        glm::vec3 scale{1.0f};
        // Hidden, not removed: the objects are out of the world but kept, and
        // `members` keeps every component, also those not back yet (whose
        // index reads -1); `present` counts those that are back.
        bool parked = false;
        size_t present = 0;
        InRoom<btRigidBody> parkedRigid;
    };

    explicit Impl(Runtime& rt);
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    Runtime& runtime;
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
    // Bullet keeps contact manifolds and pair algorithms in pools made (and
    // written through) up front; past them it takes each from the heap. A
    // level has at most a dozen pairs in contact at once and a stress scene
    // of 500 balls on a floor about 950: room for 1024 of each is 1.05 MiB,
    // where Bullet's own default of 4096 takes 4.2 MiB.
    static constexpr int kPairPool = 1024;
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = kPairPool;
        info.m_defaultMaxCollisionAlgorithmPoolSize = kPairPool;
        return info;
    }
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher;
    // A tree of bounds: adding and removing an object costs the log of their
    // number, and rays, sweeps and overlaps visit only the objects near them.
    TreeBroadphase broadphase;
    Solver solver;
    DynamicsWorld world;
    PairFilter filter;
    btSphereShape probeShape{1.0f};
    btCollisionObject probe;

    ObjectPool room;  // before the records, which give their room back to it
    std::vector<Actor> actors;
    std::vector<int> freeActors;
    // Records to build (joined, refreshed), to follow their entity (moved by
    // code) or whose bounds to record (a mover's move), before the next step
    // or query; each listed once.
    std::vector<int> moved;
    // The record whose entity the world itself is moving (a body written
    // back, a mover's move): that change needs no following.
    int quiet = -1;
    // Records of dynamic bodies in the world, in record order.
    std::vector<int> dynamics;
    // Bullet objects of bodies and movers, in the world or kept for a hidden
    // entity (which counts as it will come back).
    int movingObjects = 0;
    uint32_t nextSerial = 1;
    ContactBook<ContactParty> contacts;
    bool deliveringOwed = false;
    std::vector<int> overlapHits;
    bool frameClosing = false;
    bool clearing = false;  // the whole scene is being taken out

    // --- the step (physics_world.cpp)
    void TransformChanged(Entity& e, int32_t token) override;
    void Queue(int index);
    // `keepBounds`: a record whose only change is its objects' bounds (a
    // mover's last move) keeps them unrecorded and stays listed; its own
    // next move does not read them.
    void SyncAll(int keepBounds = -1);
    void Reserve();
    void WriteBack();
    void CollectContacts();
    void DeliverOwed();
    void Deliver();
    void Clear();

    // --- an entity's Bullet objects (actor_objects.cpp)
    void AddObject(btCollisionObject* o);
    void AddStatic(btCollisionObject* o);
    void RemoveStatic(btCollisionObject* o);
    void Teardown(int index);
    void Detach(int index);
    // Takes the rigid body out of the world, velocity and all.
    void DropRigid(int index);
    void PlacePart(const Actor& a, Part& p, const glm::vec3& pos, const glm::quat& rot);
    glm::vec3 MoverCentre(const Actor& a, const glm::vec3& pos, const glm::quat& rot) const;
    void Build(int index);
    void Follow(int index);
    void RecordBounds(int index);
    bool Rescale(int index);
    void ForgetContacts(btCollisionObject* o);

    // --- membership (world_membership.cpp)
    int NewActor(Entity& e);
    void FreeActor(int index);
    // A hidden entity's record keeps its Bullet objects out of the world;
    // when all its components are back they return as they were (Unpark),
    // unless something asks for a build, which starts from nothing (Unfold).
    void Park(int index);
    void Unpark(int index);
    void Unfold(int index);
};

}  // namespace engine
