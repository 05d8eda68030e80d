#include "engine/physics/tree_broadphase.h"

#include <algorithm>
#include <new>
#include <type_traits>

#include "engine/physics/list_room.h"

namespace engine {

namespace {

using Proxy = TreeBroadphase::Proxy;

// The proxy lists of the base class, linked the way it links them.
void ListAppend(btDbvtProxy* item, btDbvtProxy*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) list->links[0] = item;
    list = item;
}

void ListRemove(btDbvtProxy* item, btDbvtProxy*& list) {
    if (item->links[0])
        item->links[0]->links[1] = item->links[1];
    else
        list = item->links[1];
    if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

bool BoundsMeet(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
    return TestAabbAgainstAabb2(a->m_aabbMin, a->m_aabbMax, b->m_aabbMin, b->m_aabbMax);
}

// Adds a pair for every proxy of a tree whose leaf touches the searched one.
struct PairAdder : btDbvt::ICollide {
    PairAdder(btOverlappingPairCache* pairs, btDbvtProxy* proxy) : pairs(pairs), proxy(proxy) {}
    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btDbvtProxy*>(leaf->data);
        if (other != proxy) pairs->addOverlappingPair(proxy, other);
    }
    btOverlappingPairCache* pairs;
    btDbvtProxy* proxy;
};

// Past this many newcomers since the last pass the moving set is sorted
// afresh rather than by insertion (a level's start brings them all at once).
constexpr size_t kInsertionSortLimit = 32;

}  // namespace

Proxy* TreeBroadphase::NewProxy(const btVector3& aabbMin, const btVector3& aabbMax, void* userPtr, int group,
                                int mask) {
    void* place = kProxyClass < 0 ? btAlignedAlloc(sizeof(Proxy), 16) : proxyRoom_.Take(kProxyClass);
    auto* proxy = ::new (place) Proxy(aabbMin, aabbMax, userPtr, group, mask);
    proxy->m_uniqueId = ++m_gid;
    return proxy;
}

// The tree at rest's nodes: from the room, or from Bullet's heap where the
// room keeps nothing (then Bullet's own tree code may free them too).
btDbvtNode* TreeBroadphase::NewFixedNode() {
    void* place = kNodeClass < 0 ? btAlignedAlloc(sizeof(btDbvtNode), 16) : nodeRoom_.Take(kNodeClass);
    return ::new (place) btDbvtNode();
}

void TreeBroadphase::FreeFixedNode(btDbvtNode* node) {
    static_assert(std::is_trivially_destructible_v<btDbvtNode>);
    if constexpr (kNodeClass < 0)
        btAlignedFree(node);
    else
        nodeRoom_.Give(kNodeClass, node);
}

namespace {
int IndexOf(const btDbvtNode* node) { return node->parent->childs[1] == node; }
}  // namespace

// What btDbvt::insert does, the new parent from the room: down the tree by
// the nearer child's volume to a leaf, which shares a new node with `leaf`,
// then the volumes above grown as far as they need.
void TreeBroadphase::PlaceFixedLeaf(btDbvtNode* leaf) {
    btDbvt& tree = m_sets[FIXED_SET];
    ++tree.m_leaves;
    if (!tree.m_root) {
        tree.m_root = leaf;
        leaf->parent = nullptr;
        return;
    }
    btDbvtNode* root = tree.m_root;
    while (root->isinternal()) root = root->childs[Select(leaf->volume, root->childs[0]->volume, root->childs[1]->volume)];
    btDbvtNode* prev = root->parent;
    btDbvtNode* node = NewFixedNode();
    node->parent = prev;
    node->data = nullptr;
    node->childs[1] = nullptr;
    Merge(leaf->volume, root->volume, node->volume);
    if (prev) prev->childs[IndexOf(root)] = node;
    node->childs[0] = root;
    root->parent = node;
    node->childs[1] = leaf;
    leaf->parent = node;
    if (!prev) {
        tree.m_root = node;
        return;
    }
    do {
        if (prev->volume.Contain(node->volume)) break;
        Merge(prev->childs[0]->volume, prev->childs[1]->volume, prev->volume);
        node = prev;
    } while ((prev = node->parent) != nullptr);
}

btDbvtNode* TreeBroadphase::InsertFixed(const btDbvtVolume& volume, Proxy* proxy) {
    btDbvtNode* leaf = NewFixedNode();
    leaf->volume = volume;
    leaf->parent = nullptr;
    leaf->data = proxy;
    leaf->childs[1] = nullptr;
    PlaceFixedLeaf(leaf);
    return leaf;
}

// What btDbvt::remove does, the two nodes going back to the room: the leaf's
// sibling takes its parent's place, and the volumes above shrink as far as
// they change.
void TreeBroadphase::RemoveFixed(btDbvtNode* leaf) {
    btDbvt& tree = m_sets[FIXED_SET];
    --tree.m_leaves;
    if (leaf == tree.m_root) {
        tree.m_root = nullptr;
        FreeFixedNode(leaf);
        return;
    }
    btDbvtNode* parent = leaf->parent;
    btDbvtNode* prev = parent->parent;
    btDbvtNode* sibling = parent->childs[1 - IndexOf(leaf)];
    if (prev) {
        prev->childs[IndexOf(parent)] = sibling;
        sibling->parent = prev;
        while (prev) {
            const btDbvtVolume before = prev->volume;
            Merge(prev->childs[0]->volume, prev->childs[1]->volume, prev->volume);
            if (!NotEqual(before, prev->volume)) break;
            prev = prev->parent;
        }
    } else {
        tree.m_root = sibling;
        sibling->parent = nullptr;
    }
    FreeFixedNode(parent);
    FreeFixedNode(leaf);
}

void TreeBroadphase::FreeProxy(Proxy* proxy) {
    static_assert(std::is_trivially_destructible_v<Proxy>, "a proxy's room is given back without destroying it");
    if constexpr (kProxyClass < 0)
        btAlignedFree(proxy);
    else
        proxyRoom_.Give(kProxyClass, proxy);
}

btBroadphaseProxy* TreeBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int, void* userPtr,
                                               int group, int mask, btDispatcher*) {
    Proxy* proxy = NewProxy(aabbMin, aabbMax, userPtr, group, mask);
    btDbvtVolume leaf = btDbvtVolume::FromMM(aabbMin, aabbMax);
    leaf.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
    proxy->leaf = m_sets[DYNAMIC_SET].insert(leaf, proxy);
    proxy->stage = m_stageCurrent;
    ListAppend(proxy, m_stageRoots[m_stageCurrent]);
    StartMoving(proxy);
    MarkFresh(proxy);  // its pairs are found by the next pass
    return proxy;
}

btBroadphaseProxy* TreeBroadphase::CreateFixedProxy(const btVector3& aabbMin, const btVector3& aabbMax, void* userPtr) {
    Proxy* proxy = NewProxy(aabbMin, aabbMax, userPtr, -1, -1);
    const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    proxy->stage = STAGECOUNT;
    if (batching_) {
        // A leaf of its own, the way the tree makes one, into the tree later.
        btDbvtNode* leaf = NewFixedNode();
        leaf->volume = volume;
        leaf->parent = nullptr;
        leaf->data = proxy;
        leaf->childs[1] = nullptr;
        proxy->leaf = leaf;
        proxy->waiting = true;
        waiting_.push_back(leaf);
    } else {
        proxy->leaf = InsertFixed(volume, proxy);
    }
    ListAppend(proxy, m_stageRoots[STAGECOUNT]);
    // Objects at rest never pair with each other; only the moving set is searched.
    PairAdder adder(m_paircache, proxy);
    m_sets[DYNAMIC_SET].collideTV(m_sets[DYNAMIC_SET].m_root, volume, adder);
    return proxy;
}

void TreeBroadphase::BeginFixedBatch() { batching_ = true; }

void TreeBroadphase::ReserveWaiting(size_t count) { ListRoom(waiting_, count); }

void TreeBroadphase::EndFixedBatch() {
    batching_ = false;
    PlaceWaiting();
}

void TreeBroadphase::PlaceWaiting() {
    if (waiting_.empty()) return;
    btDbvt& tree = m_sets[FIXED_SET];
    if (!TakesAsSubtree(waiting_.size())) {
        // As if each had gone in when it came.
        for (btDbvtNode* leaf : waiting_) {
            static_cast<Proxy*>(leaf->data)->waiting = false;
            PlaceFixedLeaf(leaf);
        }
    } else {
        for (btDbvtNode* leaf : waiting_) static_cast<Proxy*>(leaf->data)->waiting = false;
        btDbvtNode* subtree = BuildSubtree(waiting_.data(), waiting_.size(), nullptr);
        if (!tree.m_root) {
            tree.m_root = subtree;
        } else {
            // The tree so far and the new subtree, side by side under a new root.
            btDbvtNode* root = NewFixedNode();
            root->parent = nullptr;
            root->childs[0] = tree.m_root;
            root->childs[1] = subtree;
            Merge(tree.m_root->volume, subtree->volume, root->volume);
            tree.m_root->parent = root;
            subtree->parent = root;
            tree.m_root = root;
        }
        tree.m_leaves += int(waiting_.size());
    }
    waiting_.clear();
}

void TreeBroadphase::DropFixedTree() {
    btDbvt& tree = m_sets[FIXED_SET];
    if constexpr (kNodeClass < 0) {
        tree.clear();
    } else {
        // What clear() does, the nodes' room free at once. Bullet's own code
        // frees none of them: its rebalancing passes take a node from the
        // tree and put it straight back, through the one node it keeps.
        tree.m_root = nullptr;
        tree.m_free = nullptr;
        tree.m_lkhd = -1;
        tree.m_stkStack.clear();
        tree.m_opath = 0;
        nodeRoom_.DropAll();
    }
    tree.m_leaves = 0;
}

TreeBroadphase::~TreeBroadphase() {
    // The base class would free what is left of the tree at rest node by
    // node, which are the room's.
    DropFixedTree();
}

// Top down: the leaves split in halves at the median of their centres along
// the axis where the centres spread widest, each half built the same way.
btDbvtNode* TreeBroadphase::BuildSubtree(btDbvtNode** leaves, size_t count, btDbvtNode* parent) {
    if (count == 1) {
        leaves[0]->parent = parent;
        return leaves[0];
    }
    btVector3 lo = leaves[0]->volume.Center(), hi = lo;
    for (size_t i = 1; i < count; ++i) {
        const btVector3 c = leaves[i]->volume.Center();
        lo.setMin(c);
        hi.setMax(c);
    }
    const int axis = (hi - lo).maxAxis();
    const size_t half = count / 2;
    std::nth_element(leaves, leaves + half, leaves + count, [axis](const btDbvtNode* a, const btDbvtNode* b) {
        return a->volume.Mins()[axis] + a->volume.Maxs()[axis] < b->volume.Mins()[axis] + b->volume.Maxs()[axis];
    });
    btDbvtNode* node = NewFixedNode();
    node->parent = parent;
    node->childs[0] = BuildSubtree(leaves, half, node);
    node->childs[1] = BuildSubtree(leaves + half, count - half, node);
    Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
    return node;
}

void TreeBroadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
    auto* proxy = static_cast<Proxy*>(absproxy);
    if (proxy->waiting) PlaceWaiting();
    if (proxy->slot >= 0) {
        moving_[size_t(proxy->slot)].proxy = nullptr;
        ++holes_;
    }
    if (proxy->fresh) std::replace(fresh_.begin(), fresh_.end(), proxy, static_cast<Proxy*>(nullptr));
    // Its meetings of the last pass name it (a pair with it goes with it).
    lastMeets_.erase(std::remove_if(lastMeets_.begin(), lastMeets_.end(),
                                    [&](const Meeting& m) { return m.a == proxy || m.b == proxy; }),
                     lastMeets_.end());
    // What the base class does, the proxy's room given back to the pool.
    if (proxy->stage == STAGECOUNT)
        RemoveFixed(proxy->leaf);
    else
        m_sets[DYNAMIC_SET].remove(proxy->leaf);
    ListRemove(proxy, m_stageRoots[proxy->stage]);
    m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
    FreeProxy(proxy);
    m_needcleanup = true;
}

void TreeBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                             btDispatcher*) {
    auto* proxy = static_cast<Proxy*>(absproxy);
    const bool same = aabbMin == proxy->m_aabbMin && aabbMax == proxy->m_aabbMax;
    if (same && proxy->stage == STAGECOUNT) return;  // still at rest
    if (proxy->waiting) PlaceWaiting();
    const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    const btVector3 margin(gDbvtMargin, gDbvtMargin, gDbvtMargin);
    if (proxy->stage == STAGECOUNT) {
        // Moving again: back to the moving tree.
        RemoveFixed(proxy->leaf);
        btDbvtVolume leaf = box;
        leaf.Expand(margin);
        proxy->leaf = m_sets[DYNAMIC_SET].insert(leaf, proxy);
        StartMoving(proxy);
        MarkFresh(proxy);
    } else if (!same && !proxy->leaf->volume.Contain(box)) {
        // Out of its leaf: a new leaf reaching some steps of this motion
        // ahead (none for a jump to somewhere else).
        btDbvtVolume leaf = box;
        leaf.Expand(margin);
        if (Intersect(proxy->leaf->volume, box)) leaf.SignedExpand((aabbMin - proxy->m_aabbMin) * kStepsAhead);
        m_sets[DYNAMIC_SET].update(proxy->leaf, leaf);
        MarkFresh(proxy);
    }
    ListRemove(proxy, m_stageRoots[proxy->stage]);
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    moving_[size_t(proxy->slot)].Take(aabbMin, aabbMax);
    proxy->stage = m_stageCurrent;
    ListAppend(proxy, m_stageRoots[m_stageCurrent]);
}

void TreeBroadphase::StartMoving(Proxy* proxy) {
    proxy->slot = int(moving_.size());
    moving_.push_back({});
    moving_.back().Take(proxy->m_aabbMin, proxy->m_aabbMax);
    moving_.back().proxy = proxy;
    ++joined_;
}

void TreeBroadphase::MarkFresh(Proxy* proxy) {
    if (proxy->fresh) return;
    proxy->fresh = true;
    fresh_.push_back(proxy);
}

// Not updated for a whole round of stages (an object the world no longer
// updates: asleep, or a static collider moved by code that stopped): into
// the tree of objects at rest with its own bounds, pairing with the moving
// objects whose leaves reach it.
void TreeBroadphase::ComeToRest(Proxy* proxy) {
    ListRemove(proxy, m_stageRoots[proxy->stage]);
    ListAppend(proxy, m_stageRoots[STAGECOUNT]);
    proxy->stage = STAGECOUNT;
    m_sets[DYNAMIC_SET].remove(proxy->leaf);
    const btDbvtVolume volume = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
    proxy->leaf = InsertFixed(volume, proxy);
    m_fixedleft = m_sets[FIXED_SET].m_leaves;
    moving_[size_t(proxy->slot)].proxy = nullptr;
    ++holes_;
    proxy->slot = -1;
    PairAdder adder(m_paircache, proxy);
    m_sets[DYNAMIC_SET].collideTV(m_sets[DYNAMIC_SET].m_root, volume, adder);
}

void TreeBroadphase::SortMoving() {
    if (holes_) {
        moving_.erase(std::remove_if(moving_.begin(), moving_.end(), [](const Moving& m) { return !m.proxy; }),
                      moving_.end());
        holes_ = 0;
        for (size_t i = 0; i < moving_.size(); ++i) moving_[i].proxy->slot = int(i);
    }
    auto lower = [](const Moving& a, const Moving& b) { return a.minX < b.minX; };
    if (joined_ > kInsertionSortLimit) {
        std::sort(moving_.begin(), moving_.end(), lower);
        for (size_t i = 0; i < moving_.size(); ++i) moving_[i].proxy->slot = int(i);
    } else {
        for (size_t i = 1; i < moving_.size(); ++i) {
            if (!lower(moving_[i], moving_[i - 1])) continue;
            const Moving m = moving_[i];
            size_t j = i;
            for (; j > 0 && lower(m, moving_[j - 1]); --j) {
                moving_[j] = moving_[j - 1];
                moving_[j].proxy->slot = int(j);
            }
            moving_[j] = m;
            m.proxy->slot = int(j);
        }
    }
    joined_ = 0;
}

void TreeBroadphase::SweepMoving(btDispatcher* dispatcher) {
    meets_.clear();
    const Moving* const end = moving_.data() + moving_.size();
    for (const Moving* a = moving_.data(); a != end; ++a) {
        const btScalar reach = a->maxX, minY = a->minY, maxY = a->maxY, minZ = a->minZ, maxZ = a->maxZ;
        for (const Moving* b = a + 1; b != end && b->minX <= reach; ++b) {
            // One branch for the rare meeting, none per axis.
            const bool meet = (minY <= b->maxY) & (b->minY <= maxY) & (minZ <= b->maxZ) & (b->minZ <= maxZ);
            if (meet) [[unlikely]] meets_.push_back(MeetingOf(a->proxy, b->proxy));
        }
    }
    std::sort(meets_.begin(), meets_.end());
    // Meetings that ended drop their pair now if both still move (otherwise
    // the pair's rule has changed, and the share checked per pass sees to it).
    auto now = meets_.begin();
    for (const Meeting& m : lastMeets_) {
        while (now != meets_.end() && now->key < m.key) ++now;
        if (now != meets_.end() && now->key == m.key) continue;
        if (m.a->slot >= 0 && m.b->slot >= 0) m_paircache->removeOverlappingPair(m.a, m.b, dispatcher);
    }
    // Only meetings new since the last pass go to the pair cache: one that
    // went on has its pair already (a pair ends only once the two part, and
    // then the meeting ends too), or was refused by the filter.
    auto before = lastMeets_.begin();
    for (const Meeting& m : meets_) {
        while (before != lastMeets_.end() && before->key < m.key) ++before;
        if (before != lastMeets_.end() && before->key == m.key) continue;
        m_paircache->addOverlappingPair(m.a, m.b);
    }
    meets_.swap(lastMeets_);
}

void TreeBroadphase::SearchFresh() {
    for (Proxy* p : fresh_) {
        if (!p) continue;  // destroyed since
        p->fresh = false;
        if (p->slot < 0) continue;  // come to rest since: searched then
        PairAdder adder(m_paircache, p);
        m_sets[FIXED_SET].collideTV(m_sets[FIXED_SET].m_root, p->leaf->volume, adder);
    }
    fresh_.clear();
}

void TreeBroadphase::DropSeparated(btDispatcher* dispatcher) {
    // A share of the pairs each pass, the next share the pass after: a pair
    // left a little longer costs a narrowphase test that finds nothing.
    btBroadphasePairArray& pairs = m_paircache->getOverlappingPairArray();
    int checks = std::min(pairs.size(), std::max(kChecksPerPass, pairs.size() / kPassesPerRound));
    for (int i = 0; i < checks && pairs.size() > 0; ++i) {
        if (cursor_ >= pairs.size()) cursor_ = 0;
        auto* a = static_cast<Proxy*>(pairs[cursor_].m_pProxy0);
        auto* b = static_cast<Proxy*>(pairs[cursor_].m_pProxy1);
        const bool meet = a->slot >= 0 && b->slot >= 0 ? BoundsMeet(a, b) : Intersect(a->leaf->volume, b->leaf->volume);
        if (meet)
            ++cursor_;
        else
            m_paircache->removeOverlappingPair(a, b, dispatcher);  // the last pair takes its place
    }
}

void TreeBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    m_sets[DYNAMIC_SET].optimizeIncremental(1 + (m_sets[DYNAMIC_SET].m_leaves * m_dupdates) / 100);
    // The tree at rest is rebalanced for a while after objects come to rest
    // in it, not at every pass (colliders placed at a load go in balanced).
    if (m_fixedleft > 0) {
        const int count = 1 + (m_sets[FIXED_SET].m_leaves * m_fupdates) / 100;
        m_sets[FIXED_SET].optimizeIncremental(count);
        m_fixedleft = std::max(0, m_fixedleft - count);
    }
    m_stageCurrent = (m_stageCurrent + 1) % STAGECOUNT;
    for (btDbvtProxy* p = m_stageRoots[m_stageCurrent]; p;) {
        btDbvtProxy* next = p->links[1];
        ComeToRest(static_cast<Proxy*>(p));
        p = next;
    }
    DropSeparated(dispatcher);
    SortMoving();
    SweepMoving(dispatcher);
    SearchFresh();
}

void TreeBroadphase::Reserve(size_t moving) {
    // Static colliders moved by code join the moving set too, a few at a time.
    const size_t places = moving + 64, meetings = 4 * moving + 64;
    ListRoom(moving_, places);
    ListRoom(fresh_, places);
    ListRoom(meets_, meetings);
    ListRoom(lastMeets_, meetings);
}

void TreeBroadphase::DropAllPairs(btDispatcher* dispatcher) {
    lastMeets_.clear();
    cursor_ = 0;
    btBroadphasePairArray& pairs = m_paircache->getOverlappingPairArray();
    while (pairs.size() > 0) {
        const btBroadphasePair& p = pairs[pairs.size() - 1];
        m_paircache->removeOverlappingPair(p.m_pProxy0, p.m_pProxy1, dispatcher);
    }
}

void TreeBroadphase::DropAllProxies() {
    for (int stage = 0; stage <= STAGECOUNT; ++stage) {
        if constexpr (kProxyClass < 0) {
            for (btDbvtProxy* p = m_stageRoots[stage]; p;) {
                btDbvtProxy* next = p->links[1];
                FreeProxy(static_cast<Proxy*>(p));
                p = next;
            }
        }
        m_stageRoots[stage] = nullptr;
    }
    proxyRoom_.DropAll();
    DropFixedTree();
    m_sets[DYNAMIC_SET].clear();
    m_sets[DYNAMIC_SET].m_leaves = 0;  // clear() frees the nodes but leaves the count
    for (btDbvtNode* leaf : waiting_) FreeFixedNode(leaf);  // their proxies went with the lists above
    waiting_.clear();
    batching_ = false;
    moving_.clear();
    meets_.clear();
    lastMeets_.clear();
    fresh_.clear();
    holes_ = joined_ = 0;
    m_fixedleft = 0;
}

}  // namespace engine
