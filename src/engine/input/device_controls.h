// DeviceControls: keyboard and gamepad mapped onto the on-screen controls.
// WASD or the arrows steer, Q/E or the right stick swing the second stick,
// space or the pad's south button press the "Jump" action. Steering with a key
// or the left pad stick is also the thumb on the stick of a phone: the device
// pointer goes down when steering starts and up when it ends, so whatever
// follows the primary pointer (the hero's run and footsteps) follows the keys.
// The frontend feeds key and pad changes as they arrive and calls Apply once a
// frame.
#pragma once
#include <array>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/input_state.h"

namespace engine {

enum class Key { W, A, S, D, Up, Down, Left, Right, Q, E, Space, Count };
// Pad sticks in -1..1 with +x right and +y UP (the frontend flips the usual
// downward y of pad drivers).
enum class PadAxis { LeftX, LeftY, RightX, RightY, Count };
enum class PadButton { South, East, West, North, Start, Count };

class DeviceControls {
public:
    DeviceControls();

    void SetKey(Key key, bool down);
    void SetPadAxis(PadAxis axis, float value);
    void SetPadButton(PadButton button, bool down);
    // Pressing a bound key or pad button presses the named action once.
    void BindKey(Key key, std::string action);
    void BindPadButton(PadButton button, std::string action);

    // Writes the sticks (only when the devices' value changed, so a device at
    // rest never overrides another source), the device pointer's down or up
    // when steering starts or ends, and the actions pressed since the last
    // call.
    void Apply(InputState& input);
    // Forgets every held key, axis and button without pressing anything (the
    // window lost focus: their releases will not arrive); the next Apply
    // lets the sticks and the device pointer go.
    void ReleaseAll();

    // The steering value the devices give now: keys win over the pad; a
    // diagonal of two keys is scaled onto the unit circle like a thumb stick.
    glm::vec2 Steer() const;
    glm::vec2 Second() const;

    // Pad stick deflections below this are rest; above it the range is
    // stretched back to 0..1.
    float deadZone = 0.2f;

private:
    glm::vec2 PadStick(PadAxis x, PadAxis y) const;
    bool Down(Key k) const { return keys_[static_cast<size_t>(k)]; }

    std::array<bool, static_cast<size_t>(Key::Count)> keys_{};
    std::array<float, static_cast<size_t>(PadAxis::Count)> axes_{};
    std::array<bool, static_cast<size_t>(PadButton::Count)> buttons_{};
    std::array<std::string, static_cast<size_t>(Key::Count)> keyActions_;
    std::array<std::string, static_cast<size_t>(PadButton::Count)> padActions_;
    std::vector<std::string> pending_;
    glm::vec2 appliedSteer_{0.0f};
    glm::vec2 appliedSecond_{0.0f};
    bool steering_ = false;
};

}  // namespace engine
