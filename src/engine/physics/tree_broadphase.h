// TreeBroadphase: Bullet's pair of bounds trees (one for what moves, one for
// what stays put), with a way in for colliders that never move on their own.
// Private to the physics module.
#pragma once
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace engine {

class TreeBroadphase : public btDbvtBroadphase {
public:
    // A proxy that goes straight into the tree of objects at rest, where the
    // plain way in would put it among the moving ones and carry it over two
    // steps later (a tree removal and insertion per collider, all in one
    // step, after a level loads). Pairs with the moving objects are found as
    // for any new proxy. Moving it later (setAabb) moves it to the other
    // tree, as for any proxy; destroyProxy takes it out.
    btBroadphaseProxy* CreateFixedProxy(const btVector3& aabbMin, const btVector3& aabbMax, void* userPtr);
    // Drops every pair at once (their contact algorithms freed), so that
    // destroying the proxies afterwards has no pairs left to search.
    void DropAllPairs(btDispatcher* dispatcher);
    // Frees every proxy left and empties both trees at once (no removal, one
    // by one, from a tree that is going anyway). Only once no pair is left
    // and no collision object still points at a proxy.
    void DropAllProxies();
};

}  // namespace engine
