/*
 * The setters only record device state and queue an action on a press edge; nothing reaches the
 * game until Apply. Apply derives both sticks from that state and compares them with the values it
 * last sent, so just the differences go to the InputState. Queued actions follow in the order they
 * were pressed.
 */
#include "engine/input/device_controls.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

namespace {
glm::vec2 ClampToCircle(glm::vec2 v) {
    const float len = glm::length(v);
    return len > 1.0f ? v / len : v;
}
}  // namespace

DeviceControls::DeviceControls() {
    BindKey(Key::Space, "Jump");
    BindPadButton(PadButton::South, "Jump");
}

void DeviceControls::SetKey(Key key, bool down) {
    // The action is copied at the press, so a later rebind leaves queued ones unchanged.
    const size_t i = static_cast<size_t>(key);
    // Only the press edge acts: key repeat and releases press nothing.
    if (down && !keys_[i] && !keyActions_[i].empty()) pending_.push_back(keyActions_[i]);
    keys_[i] = down;
}

void DeviceControls::SetPadAxis(PadAxis axis, float value) {
    // std::clamp would pass NaN through, and since NaN differs from itself, Apply would resend the
    // stick on every call.
    axes_[static_cast<size_t>(axis)] = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
}

void DeviceControls::SetPadButton(PadButton button, bool down) {
    const size_t i = static_cast<size_t>(button);
    if (down && !buttons_[i] && !padActions_[i].empty()) pending_.push_back(padActions_[i]);
    buttons_[i] = down;
}

void DeviceControls::BindKey(Key key, std::string action) { keyActions_[static_cast<size_t>(key)] = std::move(action); }

void DeviceControls::BindPadButton(PadButton button, std::string action) {
    padActions_[static_cast<size_t>(button)] = std::move(action);
}

glm::vec2 DeviceControls::PadStick(PadAxis x, PadAxis y) const {
    glm::vec2 v(axes_[static_cast<size_t>(x)], axes_[static_cast<size_t>(y)]);
    // A corner such as (1, 1) has length 1.41; it is cut to 1 first so the stretched result stays
    // within the circle.
    v = ClampToCircle(v);
    const float len = glm::length(v);
    if (len <= deadZone || deadZone >= 1.0f) return glm::vec2(0.0f);
    // With deadZone 0.2, a deflection of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5 in the same direction.
    return v / len * ((len - deadZone) / (1.0f - deadZone));
}

glm::vec2 DeviceControls::Steer() const {
    glm::vec2 k(0.0f);
    if (Down(Key::D) || Down(Key::Right)) k.x += 1.0f;
    if (Down(Key::A) || Down(Key::Left)) k.x -= 1.0f;
    if (Down(Key::W) || Down(Key::Up)) k.y += 1.0f;
    if (Down(Key::S) || Down(Key::Down)) k.y -= 1.0f;
    // Opposite keys cancel to zero, and then the pad steers.
    if (k != glm::vec2(0.0f)) return glm::normalize(k);
    return PadStick(PadAxis::LeftX, PadAxis::LeftY);
}

glm::vec2 DeviceControls::Second() const {
    float q = 0.0f;
    if (Down(Key::E)) q += 1.0f;
    if (Down(Key::Q)) q -= 1.0f;
    if (q != 0.0f) return glm::vec2(q, 0.0f);
    return PadStick(PadAxis::RightX, PadAxis::RightY);
}

void DeviceControls::Apply(InputState& input) {
    const glm::vec2 steer = Steer();
    if (steer != appliedSteer_) {
        input.SetStick(StickControl::Steer, steer);
        appliedSteer_ = steer;
    }
    // Turning from one direction to another updates the stick above but sends no second pointer
    // down.
    const bool steering = steer != glm::vec2(0.0f);
    if (steering != steering_) {
        if (steering) input.DevicePointerDown();
        else input.DevicePointerUp();
        steering_ = steering;
    }
    const glm::vec2 second = Second();
    if (second != appliedSecond_) {
        input.SetStick(StickControl::Second, second);
        appliedSecond_ = second;
    }
    for (const std::string& a : pending_) input.PressAction(a);
    pending_.clear();
}

void DeviceControls::ReleaseAll() {
    // Queued actions and the applied values stay, so the next Apply still sees what has to be let
    // go.
    keys_.fill(false);
    axes_.fill(0.0f);
    buttons_.fill(false);
}

}  // namespace engine
