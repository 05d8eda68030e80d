#include "engine/routine/routine.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <new>

#include "engine/platform/clock.h"

namespace engine {

namespace {
// A wait is over when the clock has reached its due time; the tolerance keeps
// a 2.25 s wait at 60 frames per second from slipping a frame on float dust.
constexpr double kDueTolerance = 1e-6;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// The frame pool: a list of free blocks per size class, linked through the
// blocks themselves so that giving one back allocates nothing. Blocks are
// never returned to the heap; the pool lives as long as the process (it is
// never destroyed, so a routine ended by a static's destructor still finds it).
class FramePool {
public:
    static constexpr std::size_t kSizes[] = {128, 256, 512, 1024};
    static constexpr int kBatch = 8;

    static FramePool& Get() {
        static FramePool* pool = new FramePool;
        return *pool;
    }
    // The class a frame of `size` bytes is kept in; -1 above the largest.
    static int ClassOf(std::size_t size) {
        for (int i = 0; i < int(std::size(kSizes)); ++i)
            if (size <= kSizes[i]) return i;
        return -1;
    }
    void* Take(int c) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!free_[c])
            for (int i = 0; i < kBatch; ++i) Give(c, ::operator new(kSizes[c]));
        Block* b = free_[c];
        free_[c] = b->next;
        return b;
    }
    void Return(int c, void* frame) {
        std::lock_guard<std::mutex> lock(mutex_);
        Give(c, frame);
    }

private:
    struct Block {
        Block* next;
    };
    void Give(int c, void* frame) {
        Block* b = static_cast<Block*>(frame);
        b->next = free_[c];
        free_[c] = b;
    }
    std::mutex mutex_;
    Block* free_[std::size(kSizes)] = {};
};
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const int c = kPooled ? FramePool::ClassOf(size) : -1;
    return c < 0 ? ::operator new(size) : FramePool::Get().Take(c);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const int c = kPooled ? FramePool::ClassOf(size) : -1;
    if (c < 0)
        ::operator delete(frame);
    else
        FramePool::Get().Return(c, frame);
}

void Wait::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    // A cancelled routine is not scheduled again; Resume() destroys it.
    if (!p.cancelled) p.scheduler->Schedule(h, seconds);
}

void RoutineScheduler::Start(Routine routine, RoutineOwner* owner) {
    Routine::Handle h = routine.Release();
    h.promise().scheduler = this;
    h.promise().owner = owner;
    if (owner) owner->liveRoutines_++;
    Resume(h);
}

void RoutineScheduler::Schedule(Routine::Handle h, float seconds) {
    waiting_.push_back(Entry{h, clock_.Time() + static_cast<double>(seconds), clock_.Frame()});
    ++waitingCount_;
}

void RoutineScheduler::Resume(Routine::Handle h) {
    running_.push_back(&h.promise());
    h.resume();
    running_.pop_back();
    // Finished, or cancelled while it ran: it did not schedule itself again.
    if (h.done() || h.promise().cancelled) Destroy(h);
}

void RoutineScheduler::Destroy(Routine::Handle h) {
    if (RoutineOwner* owner = h.promise().owner) owner->liveRoutines_--;
    h.destroy();
}

void RoutineScheduler::Tick() {
    const double now = clock_.Time();
    const int64_t frame = clock_.Frame();
    // Routines resumed here may schedule new entries (appended, not due this
    // frame) or cancel others (their handle is cleared), so index, not iterate.
    const size_t n = waiting_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = waiting_[i];
        if (!e.handle || e.frame >= frame || now + kDueTolerance < e.due) continue;
        Routine::Handle h = e.handle;
        e.handle = nullptr;
        --waitingCount_;
        Resume(h);
    }
    waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(), [](const Entry& e) { return !e.handle; }),
                   waiting_.end());
}

void RoutineScheduler::CancelOwner(RoutineOwner* owner) {
    if (!owner || owner->liveRoutines_ == 0) return;
    for (auto* p : running_)
        if (p->owner == owner) p->cancelled = true;
    for (Entry& e : waiting_) {
        if (e.handle && e.handle.promise().owner == owner) {
            Routine::Handle h = e.handle;
            e.handle = nullptr;
            --waitingCount_;
            Destroy(h);
        }
    }
}

void RoutineScheduler::CancelAll() {
    for (auto* p : running_) p->cancelled = true;
    for (Entry& e : waiting_) {
        if (e.handle) {
            Routine::Handle h = e.handle;
            e.handle = nullptr;
            Destroy(h);
        }
    }
    waiting_.clear();
    waitingCount_ = 0;
}

}  // namespace engine
