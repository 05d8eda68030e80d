/*
 * Works out where each piece of a burst is at a given time from a few values saved by Play: the
 * start time, the origin and a seed. PieceAt changes nothing and keeps no state between calls, so
 * pieces can be asked for in any order and the same question gets the same answer. The other
 * settings are read live, so changing speed or gravity in flight moves pieces already out.
 */
#include "engine/render/particle_burst.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/clock.h"
#include "engine/render/render_list.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"

namespace engine {
namespace {

// A well-mixed 32-bit hash (for directions that look random but repeat).
uint32_t Mix(uint32_t x) {
    // Each step can be undone, so two different inputs never give the same result.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
// The top 24 bits fit a float exactly, so the result runs from 0 up to but not including 1;
// 0x80000000 gives 0.5.
float Unit(uint32_t h) { return static_cast<float>(h >> 8) / 16777216.0f; }

}  // namespace

void ParticleBurst::Describe(Schema<ParticleBurst>& s) {
    s.Field("mesh", &ParticleBurst::mesh);
    s.Field("color", &ParticleBurst::color);
    s.Field("emission", &ParticleBurst::emission);
    s.Field("count", &ParticleBurst::count);
    s.Field("speed", &ParticleBurst::speed);
    s.Field("spread", &ParticleBurst::spread);
    s.Field("lifetime", &ParticleBurst::lifetime);
    s.Field("size", &ParticleBurst::size);
    s.Field("gravity", &ParticleBurst::gravity);
    s.Field("playOnEnable", &ParticleBurst::playOnEnable);
    s.Op("Play", &ParticleBurst::Play);
}

void ParticleBurst::OnEnable() {
    if (auto* list = GetRuntime().Find<RenderList>()) list->Join(*this);
    if (playOnEnable) Play();
}

void ParticleBurst::OnDisable() {
    if (auto* list = GetRuntime().Find<RenderList>()) list->Leave(*this);
}

void ParticleBurst::Play() {
    startTime_ = Clock().Time();
    origin_ = GetEntity().Position();
    // Counted before seeding, so replaying on the same entity throws a different pattern.
    ++plays_;
    seed_ = Mix(GetEntity().Id().index * 2654435761U ^ Mix(plays_));
}

int32_t ParticleBurst::PieceCount() const { return std::clamp(count, 0, kMaxCount); }

bool ParticleBurst::Alive(double now) const {
    // A negative start means never played. A lifetime of 0 or less is never alive, so PieceAt does
    // not divide by zero.
    return startTime_ >= 0.0 && now >= startTime_ && now - startTime_ < lifetime;
}

bool ParticleBurst::PieceAt(int32_t i, double now, glm::vec3& position, float& spin, float& pieceSize) const {
    if (!Alive(now) || i < 0 || i >= PieceCount()) return false;
    float t = static_cast<float>(now - startTime_);
    uint32_t h = Mix(seed_ + static_cast<uint32_t>(i) * 0x9e3779b9U);
    float angle = 6.2831853f * Unit(h);
    float out = std::clamp(spread, 0.0f, 1.0f) * (0.35f + 0.65f * Unit(Mix(h + 1)));
    // At least 0.55, so the direction has a length to divide by even when spread is 0.
    float up = 0.55f + 0.7f * Unit(Mix(h + 2));
    glm::vec3 dir(std::cos(angle) * out, up, std::sin(angle) * out);
    float len = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
    glm::vec3 v = dir / len * (speed * (0.7f + 0.6f * Unit(Mix(h + 3))));
    position = origin_ + v * t + glm::vec3(0.0f, -0.5f * gravity * t * t, 0.0f);
    spin = 1.7f * static_cast<float>(i) + t * (5.0f + 4.0f * Unit(Mix(h + 4)));
    // The square root below holds the size up early: about 0.71 of it remains at half the lifetime
    // and 0.5 at three quarters.
    float left = 1.0f - t / lifetime;
    // Full size at first, shrinking faster towards the end.
    pieceSize = size * std::sqrt(std::max(left, 0.0f));
    return true;
}

}  // namespace engine
