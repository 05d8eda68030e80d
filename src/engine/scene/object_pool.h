// ObjectPool: the memory a scene's entities and components live in. Objects
// are kept by size, in steps of 16 bytes up to 1 KiB: each size has blocks of
// room, handed out in order, and a list of the room that freed objects gave
// back, which the next object of that size takes first. A level of thousands
// of crystals thus costs a few block allocations instead of one per entity and
// component, and its objects of one kind lie side by side in creation order.
//
// Blocks stay with the pool. Once every object taken is gone (the scene was
// discarded), Reset makes all the room free again at once, so the next scene
// reuses the memory without freeing or faulting it in again; the pool frees
// its blocks only when it is destroyed.
//
// Under the address sanitizer nothing is pooled (ClassOf says -1 for every
// size): each object is its own heap allocation, so a use after removal is
// still caught.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class ObjectPool {
public:
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    static constexpr bool kPooled = false;
#else
    static constexpr bool kPooled = true;
#endif
#else
    static constexpr bool kPooled = true;
#endif
    static constexpr size_t kStep = 16;
    static constexpr size_t kLargest = 1024;
    static constexpr int kClasses = int(kLargest / kStep);

    // The class an object of `size` bytes aligned to `align` is kept in, or
    // -1 when it is not pooled (larger, more strictly aligned, or no pooling).
    static constexpr int ClassOf(size_t size, size_t align) {
        if (!kPooled || size == 0 || size > kLargest || align > kStep) return -1;
        return int((size + kStep - 1) / kStep) - 1;
    }
    static constexpr size_t SizeOf(int sizeClass) { return (size_t(sizeClass) + 1) * kStep; }

    ObjectPool() = default;
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // Room for one object of the class (0 <= sizeClass < kClasses), aligned
    // to kStep; throws std::bad_alloc when no memory is left.
    void* Take(int sizeClass);
    // Gives back room taken from the class, whose object is destroyed.
    void Give(int sizeClass, void* room);
    // Every object taken is gone: all room is free again. Does nothing while
    // any is still out.
    void Reset();
    // All room is free again, also that of objects still taken: for objects
    // that need no destroying, forgotten all together by their owner.
    void DropAll() {
        live_ = 0;
        Reset();
    }

    // Objects taken and not given back.
    size_t Live() const { return live_; }
    // Bytes of blocks held.
    size_t Reserved() const { return reserved_; }

private:
    struct FreeRoom {
        FreeRoom* next;
    };
    struct Bin {
        FreeRoom* free = nullptr;
        char* next = nullptr;  // unused room of the block in use
        char* end = nullptr;
        size_t used = 0;  // blocks handed out from, the one in use included
        std::vector<char*> blocks;
    };
    void* TakeFromNewBlock(Bin& bin, int sizeClass);

    Bin bins_[kClasses];
    size_t live_ = 0;
    size_t reserved_ = 0;
};

// An allocator for the lists inside pooled objects (an entity's children and
// components): a list's room comes from the pool like the object's own, and
// from the heap when the list outgrows the pool's sizes or there is no pool.
template <class T>
class PoolAllocator {
public:
    using value_type = T;
    explicit PoolAllocator(ObjectPool* pool = nullptr) : pool_(pool) {}
    template <class U>
    PoolAllocator(const PoolAllocator<U>& other) : pool_(other.Pool()) {}

    T* allocate(size_t n) {
        const int c = pool_ ? ObjectPool::ClassOf(n * sizeof(T), alignof(T)) : -1;
        if (c < 0) return static_cast<T*>(::operator new(n * sizeof(T)));
        return static_cast<T*>(pool_->Take(c));
    }
    void deallocate(T* p, size_t n) {
        const int c = pool_ ? ObjectPool::ClassOf(n * sizeof(T), alignof(T)) : -1;
        if (c < 0)
            ::operator delete(p);
        else
            pool_->Give(c, p);
    }
    ObjectPool* Pool() const { return pool_; }
    template <class U>
    bool operator==(const PoolAllocator<U>& other) const {
        return pool_ == other.Pool();
    }

private:
    ObjectPool* pool_;
};

}  // namespace engine
