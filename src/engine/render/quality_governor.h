// QualityGovernor: walks the quality ladder (quality.h) for "auto" from what
// each frame cost. It sees no clock of its own: the caller gives every frame's
// cost (milliseconds of work: input, logic, drawing until the picture is
// finished, not any wait for the display) and how long the frame lasted, so
// tests drive it with frames they make up.
//
//   QualityGovernor g(QualityLadder().size());
//   each frame: renderer settings at g.Frame(costMs, seconds)
//
// Semantics (rung 0 is the best picture, Rungs() - 1 the cheapest):
// - Frames are judged a window at a time: a window closes once its frames
//   have lasted kWindowSeconds.
// - A frame misses when it costs more than kBudgetMs (one 60 Hz frame). A
//   window in which more than kMissShare of the frames missed steps one rung
//   down. One long hitch among many good frames moves nothing.
// - A window is roomy when at least kRoomyShare of its frames cost at most
//   kRoomyMs (far inside the budget). After roomy windows lasting the calm
//   time in a row it steps one rung up. A window neither roomy nor missing
//   holds the rung and starts the calm count over.
// - The calm time starts at kCalmSeconds. A step down within kProbeSeconds of
//   a step up means the better rung does not fit: the calm time doubles (up to
//   kMostCalmSeconds), so a rung that fails is tried ever more rarely, never
//   back and forth. A step up that holds for kProbeSeconds sets it back.
// - The frames of kSettleSeconds after a step are not judged (the new
//   targets are being made then).
// - It holds at the ends: no step below the cheapest rung or above the best.
#pragma once
#include <cstddef>

namespace engine {

class QualityGovernor {
public:
    static constexpr double kBudgetMs = 16.7;
    static constexpr double kRoomyMs = 10.0;
    static constexpr double kMissShare = 0.25;
    static constexpr double kRoomyShare = 0.9;
    static constexpr double kWindowSeconds = 2.0;
    static constexpr double kCalmSeconds = 4.0;
    static constexpr double kMostCalmSeconds = 64.0;
    static constexpr double kProbeSeconds = 6.0;
    static constexpr double kSettleSeconds = 0.5;

    // A ladder of `rungs` (at least 1), starting on `start`.
    explicit QualityGovernor(size_t rungs, int start = 0);

    // One frame: what it cost (ms) and how long it lasted (s). Returns the
    // rung for the next frame.
    int Frame(double costMs, double seconds);
    int Rung() const { return rung_; }
    int Rungs() const { return rungs_; }

private:
    void Step(int by);

    int rungs_;
    int rung_;
    // The window being filled.
    double windowSeconds_ = 0.0;
    int frames_ = 0, misses_ = 0, roomy_ = 0;
    double settle_ = 0.0;     // seconds of frames still to skip
    double calm_ = 0.0;       // seconds of roomy windows in a row
    double calmNeeded_ = kCalmSeconds;
    double sinceUp_ = -1.0;   // seconds since the last step up (-1: none pending)
};

}  // namespace engine
