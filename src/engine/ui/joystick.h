// Joystick: an on-screen stick with horizontal and vertical axes in -1..1
// (+x right, +y up). A "Floating" stick centres where the finger lands inside
// its rectangle; a "Fixed" one stays at the rectangle's centre. While no
// pointer holds it, it reads the held stick of its control (keyboard, pad or
// script) from InputState.
#pragma once
#include <array>

#include <glm/vec2.hpp>

#include "engine/input/input_state.h"
#include "engine/scene/component.h"
#include "engine/scene/schema.h"

namespace engine {

enum class JoystickKind : int32_t { Floating, Fixed };
inline constexpr std::array<EnumName<JoystickKind>, 2> kJoystickKindNames{{
    {"Floating", JoystickKind::Floating},
    {"Fixed", JoystickKind::Fixed},
}};
inline constexpr std::array<EnumName<StickControl>, 2> kStickControlNames{{
    {"Steer", StickControl::Steer},
    {"Second", StickControl::Second},
}};

class Joystick : public Component {
public:
    // "Floating" or "Fixed".
    JoystickKind kind = JoystickKind::Floating;
    // "Steer" (the steering stick: script `stick`, WASD, left pad stick) or
    // "Second" (script `fixedstick`, Q/E, right pad stick).
    StickControl control = StickControl::Steer;
    // Finger travel, in reference pixels, that gives a full deflection.
    float handleRange = 90.0f;

    static constexpr std::string_view kTypeName = "Joystick";
    static void Describe(Schema<Joystick>& s);
    void OnEnable() override;
    void OnDisable() override;

    float Horizontal() const { return axes_.x; }
    float Vertical() const { return axes_.y; }
    glm::vec2 Direction() const { return axes_; }

    bool IsFloating() const { return kind == JoystickKind::Floating; }
    StickControl Control() const { return control; }
    // Whether a pointer holds the stick, and the stick's base centre in screen
    // pixels while it does (for drawing).
    bool IsHeld() const { return pointer_ != kNoPointer; }
    glm::vec2 BaseCentre() const { return centre_; }

    // --- driven by the Ui service
    void Grab(int32_t pointer, glm::vec2 centre) { pointer_ = pointer; centre_ = centre; }
    void Release() { pointer_ = kNoPointer; }
    int32_t HeldBy() const { return pointer_; }
    // Axes from a pointer at `p` with `rangePixels` of travel for a full deflection.
    void Drag(glm::vec2 p, float rangePixels);
    void SetAxes(glm::vec2 axes) { axes_ = axes; }

    static constexpr int32_t kNoPointer = INT32_MIN;

private:
    glm::vec2 axes_{0.0f};
    glm::vec2 centre_{0.0f};
    int32_t pointer_ = kNoPointer;
};

}  // namespace engine
