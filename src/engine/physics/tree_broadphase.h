// TreeBroadphase: Bullet's pair of bounds trees (one for what moves, one for
// what stays put), with the pairs among moving objects found by a sweep
// along x and a way in for colliders that never move on their own.
// Private to the physics module.
//
// How pairs are kept:
// - Two moving objects pair while their own bounds touch. Each pass sorts the
//   moving objects by their lower x bound (insertion sort: they keep nearly
//   the same order from step to step) and sweeps once along x.
// - A moving object and one at rest pair while the moving object's grown
//   bounds (its tree leaf: its bounds, a margin, and some steps of its latest
//   motion ahead) touch the resting one's. The resting tree is searched only
//   for moving objects whose leaf had to grow again, for new ones, and for
//   ones that have just come to rest (those search the moving tree).
// - A meeting of two moving objects that ended drops its pair in the same
//   pass; every pass also checks a share of all pairs against their rule and
//   drops those that fail it (one left a little longer costs a narrowphase
//   test that finds nothing).
// Rays, sweeps and overlaps search both trees, as Bullet's own tree does.
#pragma once
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/scene/object_pool.h"

namespace engine {

class TreeBroadphase : public btDbvtBroadphase {
public:
    TreeBroadphase() = default;
    ~TreeBroadphase() override;
    TreeBroadphase(const TreeBroadphase&) = delete;
    TreeBroadphase& operator=(const TreeBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int group, int mask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;

    // A proxy that goes straight into the tree of objects at rest, where the
    // plain way in would put it among the moving ones and carry it over two
    // steps later (a tree removal and insertion per collider, all in one
    // step, after a level loads). Moving it later (setAabb) moves it to the
    // moving set, as for any proxy; destroyProxy takes it out.
    btBroadphaseProxy* CreateFixedProxy(const btVector3& aabbMin, const btVector3& aabbMax, void* userPtr);
    // Between these two, fixed proxies pair at once as usual but wait to go
    // into the tree at rest: a few go in one by one at the end, as they came;
    // many (a level's start) are built into a balanced subtree in one pass,
    // where inserting each would walk the tree from its root, a cache miss
    // per level once the tree outgrows the cache. Touching a waiting proxy
    // (moving it, destroying it) puts those waiting into the tree first.
    // Which leaves the tree holds is the same either way; only its shape
    // differs.
    void BeginFixedBatch();
    void EndFixedBatch();
    // Room for this many proxies waiting in one batch (a scene's colliders,
    // known once it is built), so that its first step adds nothing for them.
    void ReserveWaiting(size_t count);
    // Whether a batch of this many leaves is built as a subtree: at least a
    // few dozen, and at least as many as the tree holds, so that each new
    // root over the tree so far and a subtree at least doubles it.
    bool TakesAsSubtree(size_t count) const {
        return count >= kSubtreeBuild && count >= size_t(m_sets[FIXED_SET].m_leaves);
    }
    // Drops every pair at once (their contact algorithms freed), so that
    // destroying the proxies afterwards has no pairs left to search.
    void DropAllPairs(btDispatcher* dispatcher);
    // Frees every proxy left and empties both trees at once (no removal, one
    // by one, from a tree that is going anyway; the proxies' room is free in
    // one go). Only once no pair is left and no collision object still points
    // at a proxy.
    void DropAllProxies();

    // Room for this many moving bodies (and some static colliders moved by
    // code) and a few meetings each, so that passes add nothing to the heap.
    void Reserve(size_t moving);

    // How many steps of an object's latest motion its leaf reaches ahead.
    static constexpr float kStepsAhead = 8.0f;

    struct Proxy : btDbvtProxy {
        using btDbvtProxy::btDbvtProxy;
        int slot = -1;       // place in moving_, -1 at rest
        bool fresh = false;  // listed in fresh_
        bool waiting = false;  // listed in waiting_, not in a tree yet
    };

private:
    static constexpr int kProxyClass = ObjectPool::ClassOf(sizeof(Proxy), alignof(Proxy));
    static constexpr int kNodeClass = ObjectPool::ClassOf(sizeof(btDbvtNode), alignof(btDbvtNode));
    Proxy* NewProxy(const btVector3& aabbMin, const btVector3& aabbMax, void* userPtr, int group, int mask);
    void StartMoving(Proxy* proxy);
    void MarkFresh(Proxy* proxy);
    void ComeToRest(Proxy* proxy);
    void SortMoving();
    void SweepMoving(btDispatcher* dispatcher);
    void SearchFresh();
    void DropSeparated(btDispatcher* dispatcher);
    void FreeProxy(Proxy* proxy);
    // The tree at rest, its nodes in nodeRoom_ (Bullet's insertion and
    // removal, done here so that its nodes never go back to Bullet's heap).
    btDbvtNode* NewFixedNode();
    void FreeFixedNode(btDbvtNode* node);
    btDbvtNode* InsertFixed(const btDbvtVolume& volume, Proxy* proxy);
    void PlaceFixedLeaf(btDbvtNode* leaf);
    void RemoveFixed(btDbvtNode* leaf);
    void DropFixedTree();
    void PlaceWaiting();
    btDbvtNode* BuildSubtree(btDbvtNode** leaves, size_t count, btDbvtNode* parent);

    // A moving proxy and its bounds, side by side with the others', so that
    // sorting and sweeping read one array rather than every proxy.
    struct Moving {
        btScalar minX, maxX, minY, maxY, minZ, maxZ;
        Proxy* proxy;  // null where one left
        void Take(const btVector3& lo, const btVector3& hi) {
            minX = lo.x(), maxX = hi.x(), minY = lo.y(), maxY = hi.y(), minZ = lo.z(), maxZ = hi.z();
        }
    };
    std::vector<Moving> moving_;  // the moving set, by lower x bound after each pass
    // Two moving proxies whose bounds meet, keyed by their ids.
    struct Meeting {
        uint64_t key;
        Proxy* a;
        Proxy* b;
        bool operator<(const Meeting& o) const { return key < o.key; }
    };
    static Meeting MeetingOf(Proxy* a, Proxy* b) {
        if (a->m_uniqueId > b->m_uniqueId) std::swap(a, b);
        return {uint64_t(uint32_t(a->m_uniqueId)) << 32 | uint32_t(b->m_uniqueId), a, b};
    }
    std::vector<Meeting> meets_;      // this pass's, sorted
    std::vector<Meeting> lastMeets_;  // the last pass's, sorted
    std::vector<Proxy*> fresh_;       // moving proxies whose leaf changed since the last pass
    int cursor_ = 0;                  // where the next pass's share of pair checks starts
    static constexpr int kChecksPerPass = 64, kPassesPerRound = 8;
    bool batching_ = false;
    std::vector<btDbvtNode*> waiting_;  // leaves of fixed proxies not in the tree yet, as they came
    static constexpr size_t kSubtreeBuild = 64;
    size_t holes_ = 0;   // null entries in moving_
    size_t joined_ = 0;  // proxies that joined moving_ since the last pass
    // The proxies and the nodes of the tree at rest live here, side by side
    // in the order they were made, rather than each in a heap allocation of
    // its own.
    ObjectPool proxyRoom_;
    ObjectPool nodeRoom_;
};

}  // namespace engine
