// Queries: ray casts and sphere overlaps against the colliders as they are
// now, code moves included.
#include <algorithm>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/world_state.h"
#include "engine/scene/entity.h"

namespace engine {

namespace {

// Bullet's tree offers a proxy when the ray meets its leaf, which for a moving object is grown by
// a margin and some steps of motion. The second test therefore checks the proxy's own bounds, so
// that a ray crossing only the grown part costs no shape test.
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

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject* probe, int32_t mask, bool triggers, std::vector<int>& hits)
        : probe(probe), mask(mask), triggers(triggers), hits(hits) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QuerySees(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers, -1);
    }
    // Called once per contact point, so one entity can be pushed several times, through several
    // points or several colliders; OverlapSphere removes the repeats.
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // The probe may come as either side of the pair.
        const btCollisionObject* other =
            w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
        // Bullet also reports points still a small gap apart; only touching or penetrating ones
        // count.
        if (cp.getDistance() <= 0) hits.push_back(other->getUserIndex());
        return 0;
    }
    const btCollisionObject* probe;
    int32_t mask;
    bool triggers;
    std::vector<int>& hits;
};

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int32_t layerMask,
                           RaycastHit* hit, bool hitTriggers) {
    Impl& m = *impl_;
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN is turned away too.
    if (!(len > 1e-9f) || !(maxDistance > 0.0f)) return false;
    maxDistance = std::min(maxDistance, 1e6f);
    // Pending builds and moves go in first, or the ray would meet objects where they were before.
    m.SyncAll();
    const glm::vec3 dir = direction / len;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    RayCallback cb(from, to, layerMask, hitTriggers);
    m.world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    if (hit) {
        // An object's user index is its record's place in `actors`.
        hit->entity = m.actors[cb.m_collisionObject->getUserIndex()].entity;
        hit->point = ToGlm(cb.m_hitPointWorld);
        const glm::vec3 n = ToGlm(cb.m_hitNormalWorld);
        // Normalizing a near-zero normal would divide by almost nothing, so the hit then faces
        // back along the ray.
        hit->normal = glm::length(n) > 1e-6f ? glm::normalize(n) : -dir;
        // The fraction runs over the clamped segment: 0.25 of a maxDistance of 40 gives 10,
        // whatever the length of `direction`.
        hit->distance = cb.m_closestHitFraction * maxDistance;
    }
    return true;
}

size_t PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, int32_t layerMask,
                                   std::vector<Entity*>& out, bool hitTriggers) {
    Impl& m = *impl_;
    // Cleared before the radius check, so a refused call still leaves no old results.
    out.clear();
    if (!(radius > 0.0f)) return 0;
    m.SyncAll();
    m.probeShape.setUnscaledRadius(radius);
    m.probe.setWorldTransform(MakeTransform(centre, glm::quat(1, 0, 0, 0)));
    m.overlapHits.clear();
    OverlapCallback cb(&m.probe, layerMask, hitTriggers, m.overlapHits);
    m.world.contactTest(&m.probe, cb);
    auto& hits = m.overlapHits;
    // Serials differ between records, so sorting by them also puts equal indices side by side for
    // `unique`. Hits 7, 2, 7 with serials 1 for record 7 and 5 for record 2 become 7, 7, 2, then
    // 7, 2: the order of joining.
    std::sort(hits.begin(), hits.end(),
              [&](int x, int y) { return m.actors[x].serial < m.actors[y].serial; });
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    for (int i : hits) out.push_back(m.actors[i].entity);
    return out.size();
}

}  // namespace engine
