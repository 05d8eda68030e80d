/*
 * Hands out fixed-size room from one bin per size class: Take tries the bin's freed room, then the
 * unused tail of its current block, then the next block. Give pushes room onto the free list, and
 * Reset rewinds each bin to its first block once the live count is zero.
 */
#include "engine/scene/object_pool.h"

#include <algorithm>
#include <cassert>
#include <new>

namespace engine {

namespace {
// A class's blocks grow from 4 KiB, doubling up to 256 KiB: a scene with a few
// objects of a size holds little, one with thousands allocates seldom.
constexpr size_t kFirstBlock = 4096;
constexpr size_t kLargestBlock = 256 * 1024;

// The shift reaches the cap by itself at index 6 (4096 << 6 = 262144); beyond that the size stays
// flat.
size_t BlockBytes(size_t index) { return index >= 6 ? kLargestBlock : kFirstBlock << index; }
}  // namespace

ObjectPool::~ObjectPool() {
    assert(live_ == 0 && "an entity or component outlived its scene's pool");
    for (Bin& bin : bins_)
        for (char* block : bin.blocks) ::operator delete(block, std::align_val_t(kStep));
}

void* ObjectPool::Take(int sizeClass) {
    assert(sizeClass >= 0 && sizeClass < kClasses);
    Bin& bin = bins_[sizeClass];
    ++live_;
    if (FreeRoom* room = bin.free) {
        bin.free = room->next;
        return room;
    }
    const size_t size = SizeOf(sizeClass);
    if (size_t(bin.end - bin.next) >= size) {
        void* room = bin.next;
        bin.next += size;
        return room;
    }
    try {
        return TakeFromNewBlock(bin, sizeClass);
    } catch (...) {
        // Nothing was handed out, and a count left too high would make Reset do nothing from then
        // on.
        --live_;
        throw;
    }
}

void* ObjectPool::TakeFromNewBlock(Bin& bin, int sizeClass) {
    const size_t size = SizeOf(sizeClass);
    // A block kept from an earlier scene first, else a new one.
    if (bin.used == bin.blocks.size()) {
        const size_t bytes = std::max(BlockBytes(bin.blocks.size()), size);
        // Growing the list first means push_back cannot throw and leak the block just allocated.
        bin.blocks.reserve(bin.blocks.size() + 1);
        bin.blocks.push_back(static_cast<char*>(::operator new(bytes, std::align_val_t(kStep))));
        reserved_ += bytes;
    }
    char* block = bin.blocks[bin.used];
    // Block sizes are not stored, so this must repeat the formula used at allocation.
    const size_t bytes = std::max(BlockBytes(bin.used), size);
    ++bin.used;
    bin.next = block + size;
    bin.end = block + bytes;
    return block;
}

void ObjectPool::Give(int sizeClass, void* room) {
    assert(sizeClass >= 0 && sizeClass < kClasses && live_ > 0);
    Bin& bin = bins_[sizeClass];
    auto* r = static_cast<FreeRoom*>(room);
    // The link overwrites the freed object's own first bytes.
    r->next = bin.free;
    bin.free = r;
    --live_;
}

void ObjectPool::Reset() {
    if (live_ != 0) return;
    for (Bin& bin : bins_) {
        bin.free = nullptr;
        bin.next = bin.end = nullptr;
        bin.used = 0;
    }
}

}  // namespace engine
