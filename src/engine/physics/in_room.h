// InRoom: a Bullet object of the world made in the world's own room (an
// ObjectPool) rather than by a heap allocation of its own. A level's
// thousands of colliders then cost a few blocks, lie side by side in the
// order they were built, and go with the scene without a free each. Where
// the pool keeps nothing (the address sanitizer's build) the object is an
// ordinary heap allocation. Private to the physics module.
#pragma once
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "engine/scene/object_pool.h"

namespace engine {

// The room an object kept by a pointer to T takes: its own size, and for a
// collider's shape that of the largest primitive shape, so that a pointer to
// any shape knows its room without keeping it.
template <class T>
inline constexpr size_t kRoomSize = sizeof(T);
template <>
inline constexpr size_t kRoomSize<btCollisionShape> =
    std::max({sizeof(btSphereShape), sizeof(btBoxShape), sizeof(btCapsuleShape), sizeof(btCapsuleShapeX),
              sizeof(btCapsuleShapeZ)});

template <class T>
inline constexpr int kRoomClass = ObjectPool::ClassOf(kRoomSize<T>, alignof(T));

// Destroys an object made by MakeInRoom and gives its room back.
template <class T>
struct RoomDelete {
    ObjectPool* room = nullptr;  // null: it came from the heap
    RoomDelete() = default;
    explicit RoomDelete(ObjectPool* r) : room(r) {}
    void operator()(T* p) const {
        if (!room) {
            delete p;
            return;
        }
        p->~T();
        room->Give(kRoomClass<T>, p);
    }
};

template <class T>
using InRoom = std::unique_ptr<T, RoomDelete<T>>;

// An object of type T, kept as a pointer to `Kept` (T or its base).
template <class T, class Kept = T, class... Args>
InRoom<Kept> MakeInRoom(ObjectPool& room, Args&&... args) {
    static_assert(sizeof(T) <= kRoomSize<Kept> && alignof(T) <= alignof(Kept));
    if constexpr (kRoomClass<Kept> < 0) {
        return InRoom<Kept>(new T(std::forward<Args>(args)...));
    } else {
        void* place = room.Take(kRoomClass<Kept>);
        try {
            return InRoom<Kept>(::new (place) T(std::forward<Args>(args)...), RoomDelete<Kept>(&room));
        } catch (...) {
            room.Give(kRoomClass<Kept>, place);
            throw;
        }
    }
}

// Lets go of an object made in a room that is then dropped whole
// (ObjectPool::DropAll), without destroying it: only for an object that owns
// nothing outside its own room (a collider's shape, a collision object
// without exceptions to its collisions). One from the heap is deleted.
template <class T>
void LetGo(InRoom<T>& p) {
    if (p.get_deleter().room)
        (void)p.release();
    else
        p.reset();
}

}  // namespace engine
