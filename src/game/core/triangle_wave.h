// The back-and-forth offset that moving platforms and patrollers follow: a
// triangle wave of the game clock, so every mover with the same speed and
// stroke moves in step, whenever the level was loaded.
#pragma once
#include <cmath>

namespace game {

// Runs from 0 up to `stroke` and back to 0 at `speed` units per second:
// stroke - |((t * speed) mod (2 * stroke)) - stroke|. Worked in double, since
// the game clock keeps counting for as long as the game runs. A stroke of 0
// (the formula would divide by it) or a non-finite input gives 0: the mover
// stays where it was placed. A negative stroke runs the same wave on the
// negative side (0 down to stroke and back) instead of jumping about; a
// negative speed runs the wave backwards.
inline float TriangleWave(double t, float speed, float stroke) {
    const double length = std::fabs(static_cast<double>(stroke));
    const double x = t * static_cast<double>(speed);
    if (!(length > 0.0) || !std::isfinite(length) || !std::isfinite(x)) return 0.0f;
    const double period = 2.0 * length;
    double r = std::fmod(x, period);
    if (r < 0.0) r += period;
    const double d = length - std::fabs(r - length);
    return static_cast<float>(stroke < 0.0f ? -d : d);
}

}  // namespace game
