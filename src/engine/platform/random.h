// The game's one seedable random number generator. Every random draw of the
// game goes through the instance owned by the runtime, so a seed replays a run.
#pragma once
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}

    void Seed(uint64_t seed) { gen_.seed(seed); }

    // A float in [a, b], both ends included.
    float Range(float a, float b);
    // An integer in [a, b): b itself is never drawn; returns a when b <= a.
    int32_t Range(int32_t a, int32_t b);
    // A float in [0, 1], both ends included.
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937_64 gen_;
};

}  // namespace engine
