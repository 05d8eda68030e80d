#include "engine/routine/routine.h"

#include <algorithm>

#include "engine/platform/clock.h"
#include "engine/scene/component.h"

namespace engine {

namespace {
// A wait is over when the clock has reached its due time; the tolerance keeps
// a 2.25 s wait at 60 frames per second from slipping a frame on float dust.
constexpr double kDueTolerance = 1e-6;
}  // namespace

void Wait::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    // A cancelled routine is not scheduled again; Resume() destroys it.
    if (!p.cancelled) p.scheduler->Schedule(h, seconds);
}

void RoutineScheduler::Start(Routine routine, Component* owner) {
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
    if (Component* owner = h.promise().owner) owner->liveRoutines_--;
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

void RoutineScheduler::CancelOwner(Component* owner) {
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
