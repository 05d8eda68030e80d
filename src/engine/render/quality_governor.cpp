/*
 * Turns a stream of frame costs into a ladder index. Each frame first ages the trial of the last
 * step up, then is skipped while settling or counted into the window. A closing window clears its
 * counts and moves at most one rung. Step restarts the window and the settling but leaves the
 * trial timer to its caller.
 */
#include "engine/render/quality_governor.h"

#include <algorithm>

namespace engine {

QualityGovernor::QualityGovernor(size_t rungs, int start)
    : rungs_(static_cast<int>(std::max<size_t>(rungs, 1))), rung_(std::clamp(start, 0, rungs_ - 1)) {}

void QualityGovernor::Step(int by) {
    rung_ += by;
    windowSeconds_ = 0.0;
    frames_ = misses_ = roomy_ = 0;
    calm_ = 0.0;
    settle_ = kSettleSeconds;
}

int QualityGovernor::Frame(double costMs, double seconds) {
    seconds = std::max(seconds, 0.0);
    if (sinceUp_ >= 0.0) {
        sinceUp_ += seconds;
        if (sinceUp_ > kProbeSeconds) {
            // The better rung held: the next try up may come soon again.
            sinceUp_ = -1.0;
            calmNeeded_ = kCalmSeconds;
        }
    }
    if (settle_ > 0.0) {
        settle_ -= seconds;
        return rung_;
    }
    ++frames_;
    if (costMs > kBudgetMs) ++misses_;
    if (costMs <= kRoomyMs) ++roomy_;
    windowSeconds_ += seconds;
    if (windowSeconds_ < kWindowSeconds) return rung_;

    // Of 120 frames, 30 misses still hold the rung and 31 step down; 108 cheap ones make it roomy.
    const bool missing = misses_ > kMissShare * frames_;
    const bool roomy = roomy_ >= kRoomyShare * frames_;
    const double window = windowSeconds_;
    windowSeconds_ = 0.0;
    frames_ = misses_ = roomy_ = 0;
    if (missing) {
        calm_ = 0.0;
        if (rung_ + 1 >= rungs_) return rung_;
        // Still on trial after a step up: the wait goes 4, 8, 16 and on to 64 seconds.
        if (sinceUp_ >= 0.0) calmNeeded_ = std::min(calmNeeded_ * 2.0, kMostCalmSeconds);
        sinceUp_ = -1.0;
        Step(+1);
    } else if (roomy) {
        calm_ += window;
        if (rung_ == 0 || calm_ < calmNeeded_) return rung_;
        Step(-1);
        sinceUp_ = 0.0;
    } else {
        calm_ = 0.0;
    }
    return rung_;
}

}  // namespace engine
