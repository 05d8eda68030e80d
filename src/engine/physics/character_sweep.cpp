// The character sweep: a mover's capsule steps out of what moved into it,
// then slides along solid colliders by the move it is asked for.
#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/world_state.h"
#include "engine/scene/entity.h"

namespace engine {

namespace {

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

}  // namespace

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
    m.quiet = mover.actor_;
    e.SetPosition(pos - offset);
    m.quiet = -1;
    // The objects move now; their bounds in the tree follow at the next step
    // or query, once however many moves come first.
    a.moverObject->setWorldTransform(MakeTransform(pos, glm::quat(1, 0, 0, 0)));
    const glm::vec3 at = e.Position();
    for (auto& p : a.parts)
        if (p.object) p.object->setWorldTransform(MakeTransform(at + rot * p.offset, rot));
    a.staleBounds = true;
    m.Queue(mover.actor_);
    mover.contacts_ = contacts;
    mover.grounded_ = (contacts & kMoverBelow) != 0;
    return contacts;
}

}  // namespace engine
