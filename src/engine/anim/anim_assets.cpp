/*
 * Samples keyframed tracks and finds a controller's parameters and states by name.
 */
#include "engine/anim/anim_assets.h"

#include <algorithm>

namespace engine {

glm::vec3 AnimTrack::Sample(float t) const {
    if (keys.empty()) return glm::vec3(0.0f);
    if (t <= keys.front().t) return keys.front().v;
    if (t >= keys.back().t) return keys.back().v;
    // First key after t; keys are few, a binary search keeps long clips cheap.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const AnimKey& k) { return time < k.t; });
    const AnimKey& b = *next;
    // The checks above leave t strictly between the first and last key, so next is neither begin
    // nor end and both neighbours exist.
    const AnimKey& a = *(next - 1);
    if (property == TrackProperty::Active) return a.v;
    const float span = b.t - a.t;
    // Keys at 1.0 and 3.0 sampled at 1.5 give 0.25, a quarter of the way from a to b.
    const float f = span > 0.0f ? (t - a.t) / span : 1.0f;
    return a.v + (b.v - a.v) * f;
}

int AnimController::FindParam(const std::string& name) const {
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimController::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
