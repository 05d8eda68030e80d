// Conversions between glm and Bullet values, and what the world's Bullet
// objects carry in their user indices. Private to the physics module.
#pragma once
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// What a Bullet object is, kept in its user index 2 so that the pair filter
// and the contact scan need no look-up. Its user index is its entity's record
// in the world, its user index 3 its layer bit.
enum ObjectFlags : int {
    kTrigger = 1,  // reports contacts, blocks nothing
    kHasBody = 2,  // belongs to an entity with a rigid body or a mover
    kDynamic = 4,  // a dynamic rigid body
    kNoPairs = 8,  // a body without colliders: touches nothing
};

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform MakeTransform(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// Which objects a query sees: its layer mask, triggers on request, and never
// the asking entity itself.
inline bool QuerySees(const btCollisionObject* o, int32_t mask, bool triggers, int selfActor) {
    if (o->getUserIndex() == selfActor) return false;
    const int f = o->getUserIndex2();
    if (f & kNoPairs) return false;
    if ((f & kTrigger) && !triggers) return false;
    return (o->getUserIndex3() & mask) != 0;
}

// Whether the segment from..to passes through the box grown by `grow`. The
// broadphase hands queries every object (it keeps no tree for them), so the
// queries cull by bounds themselves before any exact test.
inline bool SegmentTouchesBox(const btVector3& from, const btVector3& to, const btVector3& lo, const btVector3& hi,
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


}  // namespace engine
