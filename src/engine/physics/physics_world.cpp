// PhysicsWorld: the fixed step (sync code moves, step, write bodies back,
// deliver contacts), the bodies' velocities and forces, and scene clearing.
#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/list_room.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_state.h"
#include "engine/scene/entity.h"

namespace engine {
namespace {

constexpr int kStartBodies = 64;

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (a->getUserIndex() == b->getUserIndex()) return false;
    const int fa = a->getUserIndex2(), fb = b->getUserIndex2();
    if ((fa | fb) & kNoPairs) return false;
    if (!((fa | fb) & kHasBody)) return false;
    if ((fa | fb) & kTrigger) return true;
    return ((fa | fb) & kDynamic) != 0;
}

btScalar Solver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                              btPersistentManifold** manifolds, int numManifolds,
                                              btTypedConstraint** constraints, int numConstraints,
                                              const btContactSolverInfo& info, btIDebugDraw* debugDraw) {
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

void Solver::Reserve(int bodies, int contacts) {
    ListRoom(responding_, size_t(contacts));
    ListRoom(m_tmpSolverBodyPool, bodies);
    if (m_tmpSolverContactConstraintPool.capacity() < contacts) {
        contacts = std::max(contacts, 2 * m_tmpSolverContactConstraintPool.capacity());
        m_tmpSolverContactConstraintPool.reserve(contacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(contacts);
        m_orderTmpConstraintPool.reserve(contacts);
        m_orderFrictionConstraintPool.reserve(contacts);
    }
}

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) continue;
        body->applyDamping(timeStep);
        if (getDispatchInfo().m_useContinuous)
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

PhysicsWorld::Impl::Impl(Runtime& rt)
    : runtime(rt),
      dispatcher(&config),
      world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    // No continuous collision: a body's bounds are those of its pose, not
    // also of the pose it is predicted to reach, and no such pose is worked
    // out before the step.
    world.getDispatchInfo().m_useContinuous = false;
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
    contacts.Reserve(256);
    probeShape.setUnscaledRadius(1.0f);
    probe.setCollisionShape(&probeShape);
}

void PhysicsWorld::Impl::TransformChanged(Entity&, int32_t token) {
    if (token == quiet) return;
    actors[token].follow = true;
    Queue(token);
}

void PhysicsWorld::Impl::Queue(int index) {
    Actor& a = actors[index];
    if (a.queued) return;
    a.queued = true;
    moved.push_back(index);
}

void PhysicsWorld::Impl::SyncAll(int keepBounds) {
    if (moved.empty()) return;
    // In record order, as a scan of every record would meet them.
    std::sort(moved.begin(), moved.end());
    size_t builds = 0;  // records to build, gathered at the front
    bool kept = false;
    for (const int i : moved) {
        Actor& a = actors[i];
        // A record freed meanwhile, or listed twice (freed and taken again).
        if (!a.used || !a.queued) continue;
        if (i == keepBounds && !a.dirty && !a.follow) {
            kept = true;  // stays listed, bounds still to record
            continue;
        }
        a.queued = false;
        if (a.parked) {
            // Hidden, or not all of it back yet; back in full, it returns as
            // it was unless it was asked to build.
            const bool back = a.present == a.members.size();
            if (back && !a.dirty) Unpark(i);
            if (back && a.dirty) Unfold(i);
            if (a.parked || !a.dirty) {
                a.follow = a.staleBounds = false;
                continue;
            }
        }
        if (a.dirty)
            moved[builds++] = i;
        else if (a.follow)
            Follow(i);
        else if (a.staleBounds)
            RecordBounds(i);
        a.follow = a.staleBounds = false;
    }
    // Static colliders built together go into the tree at rest together.
    broadphase.BeginFixedBatch();
    if (broadphase.TakesAsSubtree(builds)) {
        // Enough for a subtree of their own (a level's start): built in
        // record order, which reads records and entities in the order they
        // lie in memory.
        for (size_t k = 0; k < builds; ++k) Build(moved[k]);
    } else {
        // A few, each going into the tree as it comes: built in an order
        // that scatters them over the list (bit-reversed positions), so that
        // the tree grows balanced even when colliders come in rows, where
        // building them in order would deepen it by one level per collider.
        int bits = 0;
        while ((size_t(1) << bits) < builds) ++bits;
        for (size_t k = 0; k < (size_t(1) << bits); ++k) {
            size_t r = 0;
            for (int b = 0; b < bits; ++b) r |= ((k >> b) & 1) << (bits - 1 - b);
            if (r < builds) Build(moved[r]);
        }
    }
    broadphase.EndFixedBatch();
    moved.clear();
    if (kept) moved.push_back(keepBounds);
    if (builds) Reserve();
}

// Room for a few contacts per body, and for twice the contacts of the
// busiest step so far, in every list a step fills: for 64 moving bodies from
// the first build on, then twice the room whenever it runs short.
void PhysicsWorld::Impl::Reserve() {
    const int bodies = std::max(movingObjects, kStartBodies);
    solver.Reserve(bodies + 1, 4 * bodies + 64);
    contacts.Reserve(size_t(2 * bodies + 64));
    broadphase.Reserve(size_t(bodies));
    ListRoom(moved, actors.size());
    // Hidden bodies come back into this list without a build.
    ListRoom(dynamics, size_t(bodies));
}

void PhysicsWorld::Impl::WriteBack() {
    for (const int i : dynamics) {
        Actor& a = actors[i];
        Entity& e = *a.entity;
        const btTransform& t = a.rigid->getWorldTransform();
        const glm::vec3 pos = ToGlm(t.getOrigin());
        const glm::quat rot = ToGlm(t.getRotation());
        quiet = i;
        e.SetPosition(pos);
        e.SetRotation(rot);
        quiet = -1;
        for (Part& p : a.parts) PlacePart(a, p, pos, rot);
    }
}

void PhysicsWorld::Impl::CollectContacts() {
    contacts.BeginPass();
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
        const Actor& a = actors[oa->getUserIndex()];
        const Actor& b = actors[ob->getUserIndex()];
        contacts.Touch(a.serial, ContactParty{a.entity, a.entity->Ref()}, b.serial, ContactParty{b.entity, b.entity->Ref()});
    }
    contacts.EndPass();
}

void PhysicsWorld::Impl::DeliverOwed() {
    // Handlers may end more contacts while this runs; the loop picks them up
    // as well (a nested call leaves them to it).
    if (deliveringOwed) return;
    deliveringOwed = true;
    for (size_t i = 0; i < contacts.OwedExits().size(); ++i) {
        const auto owed = contacts.OwedExits()[i];
        if (Entity* r = owed.receiver.ref.Get()) r->SendTriggerExit(*owed.departed.entity);
    }
    contacts.ClearOwed();
    deliveringOwed = false;
}

void PhysicsWorld::Impl::Deliver() {
    DeliverOwed();
    // The entities stay in memory through the step even if a handler removes
    // them; Send* skips entities that are gone or inactive.
    for (const auto& ev : contacts.Ends()) {
        ev.a.entity->SendTriggerExit(*ev.b.entity);
        ev.b.entity->SendTriggerExit(*ev.a.entity);
    }
    for (const auto& ev : contacts.Begins()) {
        ev.a.entity->SendTriggerEnter(*ev.b.entity);
        ev.b.entity->SendTriggerEnter(*ev.a.entity);
    }
    contacts.ClearChanges();
}

void PhysicsWorld::Impl::Clear() {
    // Every object goes: its pairs go in one pass first, so that taking each
    // object out has none to search (each search would visit every pair).
    broadphase.DropAllPairs(&dispatcher);
    // Bodies and movers leave the world as usual; static colliders' proxies
    // are all that is left in the trees after, and go at once.
    clearing = true;
    for (size_t i = 0; i < actors.size(); ++i) {
        Actor& a = actors[i];
        if (!a.used) continue;
        const bool onlyStatic =
            !a.parked && !a.rigid && !a.moverObject && !a.compound && !a.ownShape &&
            std::all_of(a.parts.begin(), a.parts.end(), [](const Part& p) { return p.isStatic || !p.object; });
        if (onlyStatic) {
            // Static colliders only: their objects are in the broadphase
            // alone, which goes whole below, and in the room, which goes
            // whole after; nothing else of theirs is touched.
            for (Part& p : a.parts) {
                LetGo(p.object);
                LetGo(p.shape);
            }
            a.parts.clear();
        } else {
            Teardown(int(i));
        }
        a.entity->Watch(nullptr, -1);
        for (PhysicsComponent* c : a.members) {
            c->actor_ = -1;
            if (c->Role() == PhysicsRole::Body) {
                auto* rb = static_cast<RigidBody*>(c);
                rb->velocity_ = glm::vec3(0.0f);
                rb->angularVelocity_ = glm::vec3(0.0f);
            }
        }
    }
    clearing = false;
    broadphase.DropAllProxies();
    actors.clear();
    // The next scene's records start from the front of the blocks.
    room.DropAll();
    freeActors.clear();
    moved.clear();
    contacts.Clear();
}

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
    impl_->DeliverOwed();
}

void PhysicsWorld::SceneClearing() { impl_->Clear(); }

size_t PhysicsWorld::OpenContactCount() const { return impl_->contacts.OpenCount(); }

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

}  // namespace engine
