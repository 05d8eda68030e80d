/*
 * Pointer calls append to one event list, whatever their source, so their relative order survives
 * until TakePointerEvents hands the list over. Actions queue separately, so their order against
 * pointer events is not kept. Sticks are held values: a new one replaces the old, and taking
 * events leaves them alone.
 */
#include "engine/input/input_state.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float ClampAxis(float v) {
    // NaN compares false with both bounds and would come out of std::clamp unchanged.
    if (std::isnan(v)) return 0.0f;
    return std::clamp(v, -1.0f, 1.0f);
}
}  // namespace

void InputState::PointerDown(int32_t id, glm::vec2 position) {
    events_.push_back({PointerEvent::Kind::Down, id, true, position});
}

void InputState::PointerMove(int32_t id, glm::vec2 position) {
    events_.push_back({PointerEvent::Kind::Move, id, true, position});
}

void InputState::PointerUp(int32_t id, glm::vec2 position) {
    events_.push_back({PointerEvent::Kind::Up, id, true, position});
}

void InputState::ScriptPointerDown() {
    events_.push_back({PointerEvent::Kind::Down, kScript, false, {}});
}

void InputState::ScriptPointerUp() {
    events_.push_back({PointerEvent::Kind::Up, kScript, false, {}});
}

void InputState::DevicePointerDown() {
    events_.push_back({PointerEvent::Kind::Down, kDevice, false, {}});
}

void InputState::DevicePointerUp() {
    events_.push_back({PointerEvent::Kind::Up, kDevice, false, {}});
}

void InputState::CancelPointers() {
    // Cancel concerns every pointer, so the id of 0 selects none.
    events_.push_back({PointerEvent::Kind::Cancel, 0, false, {}});
}

void InputState::SetStick(StickControl control, glm::vec2 axes) {
    glm::vec2 v(ClampAxis(axes.x), ClampAxis(axes.y));
    (control == StickControl::Steer ? steer_ : second_) = v;
}

void InputState::TakePointerEvents(std::vector<PointerEvent>& out) {
    // Without this, the swap would turn the caller's old events into pending ones.
    out.clear();
    out.swap(events_);
}

void InputState::TakeActions(std::vector<std::string>& out) {
    out.clear();
    out.swap(actions_);
}

}  // namespace engine
