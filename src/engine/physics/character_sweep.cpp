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

// The mover's upright capsule: its centre, the half length of its segment
// and its radius.
struct Capsule {
    btVector3 centre;
    float halfSegment = 0.0f;
    float radius = 0.0f;
};

// Whether the capsule, moved by `motion`, may come within `reach` of the
// object's shape. Exact culling for boxes, in the box's own frame (the
// bounds in the tree are grown and, for a turned box, loose): a capsule
// resting just above a floor and sliding along it does not meet the floor,
// and needs no exact test against it. Other shapes: true.
bool MayReach(const btCollisionObject* o, const Capsule& c, const btVector3& motion, float reach) {
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
    const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    const btTransform& t = o->getWorldTransform();
    const btVector3 up(0, c.halfSegment, 0);
    const btVector3 ends[4] = {c.centre - up, c.centre + up, c.centre - up + motion, c.centre + up + motion};
    btVector3 lo = t.invXform(ends[0]), hi = lo;
    for (int i = 1; i < 4; ++i) {
        const btVector3 q = t.invXform(ends[i]);
        lo.setMin(q);
        hi.setMax(q);
    }
    const float grow = c.radius + reach;
    for (int axis = 0; axis < 3; ++axis)
        if (lo[axis] - grow > half[axis] || hi[axis] + grow < -half[axis]) return false;
    return true;
}

// Sweeps report a hit within a thousandth of a unit of a surface; what stays
// further away than this is never hit.
constexpr float kSweepReach = 0.002f;

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, int self, int32_t mask, const btVector3& halfSize,
                  const Capsule& capsule)
        : ClosestConvexResultCallback(from, to), self(self), mask(mask), dir((to - from).normalized()),
          halfSize(halfSize), capsule(capsule) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return QuerySees(o, mask, false, self) &&
               SegmentTouchesBox(m_convexFromWorld, m_convexToWorld, proxy->m_aabbMin, proxy->m_aabbMax, halfSize) &&
               MayReach(o, capsule, m_convexToWorld - m_convexFromWorld, kSweepReach);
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
    Capsule capsule;
};

// The deepest penetration of the mover's capsule into a solid collider, as
// the move that takes it out.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    PenetrationCallback(const btCollisionObject* self, int32_t mask, const Capsule& capsule)
        : self(self), mask(mask), capsule(capsule) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Only overlaps count: a box the capsule does not reach is skipped.
        return QuerySees(o, mask, false, self->getUserIndex()) && MayReach(o, capsule, btVector3(0, 0, 0), 0.0f);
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
    Capsule capsule;
    float deepest = 1e-4f;  // shallower contacts are resting, not stuck
    btVector3 push{0, 0, 0};
};

}  // namespace

uint32_t PhysicsWorld::Move(CharacterMover& mover, const glm::vec3& displacement) {
    Impl& m = *impl_;
    // The sweeps and the contact test below never meet the mover's own
    // objects, so its bounds wait for whatever reads them next.
    m.SyncAll(mover.actor_);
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
    const auto* capsuleShape = static_cast<const btCapsuleShape*>(shape);
    const float radius = capsuleShape->getRadius(), halfSegment = capsuleShape->getHalfHeight();
    uint32_t contacts = kMoverNone;
    // Something moved into the capsule since its last move (a platform, a
    // door): step out of it first, or the sweeps below would start inside.
    for (int iteration = 0; iteration < 4; ++iteration) {
        a.moverObject->setWorldTransform(MakeTransform(pos, glm::quat(1, 0, 0, 0)));
        PenetrationCallback pc(a.moverObject.get(), mover.collisionMask, Capsule{ToBt(pos), halfSegment, radius});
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
        SweepCallback cb(from, to, mover.actor_, mover.collisionMask, halfSize, Capsule{from, halfSegment, radius});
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
