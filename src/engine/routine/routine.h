// Timed routines: C++20 coroutines started by a component and owned by it.
//
//   Routine Blink() { show(); co_await Wait(0.5f); hide(); }
//   StartRoutine(Blink());
//
// The first step runs at once inside StartRoutine. `co_await Wait(s)` resumes
// at the first frame whose clock is at or after the due time, and never in the
// frame the wait began (Wait(0) resumes next frame). Deactivating or removing
// the owner's entity ends its routines. Waiting allocates nothing per frame.
// Coroutine frames come from a pool of blocks in a few sizes (up to 1 KiB):
// the frame of a routine that ended waits for the next routine of its size, so
// starting one allocates only when more routines of that size are alive at once
// than ever before in the process (and then a batch of blocks). Larger frames,
// and every frame in a build with the address sanitizer (so that a use after
// the end is caught), are allocations of their own.
#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

namespace engine {

class GameClock;
class RoutineScheduler;

// What routines belong to (a component derives from it): the scheduler counts
// an owner's live routines here, so ending the routines of an owner that has
// none costs nothing.
class RoutineOwner {
protected:
    RoutineOwner() = default;
    ~RoutineOwner() = default;

private:
    friend class RoutineScheduler;
    int32_t liveRoutines_ = 0;
};

class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        RoutineOwner* owner = nullptr;
        bool cancelled = false;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { std::terminate(); }

        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to a scheduler.
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Awaitable: suspends the routine for `seconds` of game time (at least a frame).
struct Wait {
    // A constructor, not an aggregate: `Wait(s)` then builds with every compiler.
    constexpr Wait(float s) noexcept : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

class RoutineScheduler {
public:
    // With room for 64 waiting routines (Reserve for more).
    explicit RoutineScheduler(const GameClock& clock) : clock_(clock) {
        waiting_.reserve(64);
        running_.reserve(16);
    }
    ~RoutineScheduler() { CancelAll(); }
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine's first step at once; it then belongs to `owner`.
    void Start(Routine routine, RoutineOwner* owner);
    // Resumes every routine whose wait is over. Called once per frame.
    void Tick();
    // Ends every routine of `owner`, also one that is running right now
    // (it ends at its next wait).
    void CancelOwner(RoutineOwner* owner);
    void CancelAll();

    size_t WaitingCount() const { return waitingCount_; }
    // Keeps room for `n` waiting routines so that waits never allocate.
    void Reserve(size_t n) { waiting_.reserve(n); }

private:
    friend struct Wait;
    struct Entry {
        Routine::Handle handle;
        double due;
        int64_t frame;
    };
    void Schedule(Routine::Handle h, float seconds);
    void Resume(Routine::Handle h);
    void Destroy(Routine::Handle h);

    const GameClock& clock_;
    std::vector<Entry> waiting_;
    size_t waitingCount_ = 0;
    std::vector<Routine::promise_type*> running_;
};

}  // namespace engine
