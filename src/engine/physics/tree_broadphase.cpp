#include "engine/physics/tree_broadphase.h"

#include <new>

namespace engine {

namespace {

// Adds a pair for every proxy of the tree whose bounds touch the new one.
struct PairAdder : btDbvt::ICollide {
    PairAdder(btOverlappingPairCache* pairs, btDbvtProxy* proxy) : pairs(pairs), proxy(proxy) {}
    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btDbvtProxy*>(leaf->data);
        if (other != proxy) pairs->addOverlappingPair(proxy, other);
    }
    btOverlappingPairCache* pairs;
    btDbvtProxy* proxy;
};

}  // namespace

btBroadphaseProxy* TreeBroadphase::CreateFixedProxy(const btVector3& aabbMin, const btVector3& aabbMax, void* userPtr) {
    auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16)) btDbvtProxy(aabbMin, aabbMax, userPtr, -1, -1);
    const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    proxy->stage = STAGECOUNT;
    proxy->m_uniqueId = ++m_gid;
    proxy->leaf = m_sets[FIXED_SET].insert(volume, proxy);
    // The list of proxies at rest, as the base class links it.
    proxy->links[0] = nullptr;
    proxy->links[1] = m_stageRoots[STAGECOUNT];
    if (m_stageRoots[STAGECOUNT]) m_stageRoots[STAGECOUNT]->links[0] = proxy;
    m_stageRoots[STAGECOUNT] = proxy;
    // Objects at rest never pair with each other; only the moving set is
    // searched (a deferred broadphase finds the pairs in its next pass).
    if (!m_deferedcollide) {
        PairAdder adder(m_paircache, proxy);
        m_sets[DYNAMIC_SET].collideTV(m_sets[DYNAMIC_SET].m_root, volume, adder);
    }
    return proxy;
}

void TreeBroadphase::DropAllPairs(btDispatcher* dispatcher) {
    btBroadphasePairArray& pairs = m_paircache->getOverlappingPairArray();
    // From the end: the cache fills a removed pair's place with its last one.
    while (pairs.size() > 0) {
        const btBroadphasePair& p = pairs[pairs.size() - 1];
        m_paircache->removeOverlappingPair(p.m_pProxy0, p.m_pProxy1, dispatcher);
    }
}

void TreeBroadphase::DropAllProxies() {
    for (int stage = 0; stage <= STAGECOUNT; ++stage) {
        for (btDbvtProxy* p = m_stageRoots[stage]; p;) {
            btDbvtProxy* next = p->links[1];
            btAlignedFree(p);
            p = next;
        }
        m_stageRoots[stage] = nullptr;
    }
    for (btDbvt& tree : m_sets) {
        tree.clear();
        tree.m_leaves = 0;  // clear() frees the nodes but leaves the count
    }
    m_fixedleft = 0;
    m_needcleanup = true;
}

}  // namespace engine
