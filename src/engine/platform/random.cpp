#include "engine/platform/random.h"

namespace engine {

float Random::Range(float a, float b) {
    if (b < a) std::swap(a, b);
    // 2^24 + 1 equally spaced values so both ends can be drawn exactly.
    constexpr uint32_t steps = 1u << 24;
    std::uniform_int_distribution<uint32_t> dist(0, steps);
    const double u = static_cast<double>(dist(gen_)) / steps;
    return static_cast<float>(a + (static_cast<double>(b) - a) * u);
}

int32_t Random::Range(int32_t a, int32_t b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int64_t> dist(a, static_cast<int64_t>(b) - 1);
    return static_cast<int32_t>(dist(gen_));
}

}  // namespace engine
