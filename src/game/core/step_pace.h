// StepPace: the cadence of the game's small repeated steps — a revive bar
// filling, the spell cooldown draining, a platform shrinking and growing
// back. Each was tuned as one step a frame at 60 frames per second; a paced
// routine takes its steps at that cadence of game time instead of one per
// frame, so the same steps take the same seconds at any frame rate: one a
// frame at 60 fps, two a frame at 30 fps, one every other frame at 120 fps.
//
//   StepPace pace(Clock().Time(), StepPace::kSixtieth);
//   for (;;) {
//       co_await engine::Wait(0.0f);          // the next frame
//       for (int n = pace.Due(Clock().Time()); n > 0; --n) { ...one step... }
//   }
//
// The k-th step (k = 1, 2, ...) is due once the clock has reached
// start + k * interval (within 1e-6 s, as a routine's wait is).
#pragma once
#include <cstdint>

namespace game {

class StepPace {
public:
    static constexpr double kSixtieth = 1.0 / 60.0;

    StepPace(double start, double interval) : start_(start), interval_(interval > 0.0 ? interval : kSixtieth) {}

    // The steps that fell due since the last call, counted as taken.
    int Due(double now) {
        int n = 0;
        while (start_ + static_cast<double>(taken_ + 1) * interval_ <= now + 1e-6) {
            ++taken_;
            ++n;
        }
        return n;
    }

private:
    double start_;
    double interval_;
    int64_t taken_ = 0;
};

}  // namespace game
