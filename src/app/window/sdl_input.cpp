/*
 * Turns SDL events into the game's input: mouse and fingers become pointer events on input_, keys
 * and one controller become states on controls_. Handle converts positions to drawable pixels and
 * sends them through Pointer, which keeps the ids now down in held_ and passes on a consistent
 * down, move, up sequence for each. ReleaseAll ends whatever is held, and PressPosition reads an
 * event without touching this state.
 */
#include "app/window/sdl_input.h"

#include <algorithm>

#include <glm/common.hpp>

namespace app {
namespace {

using engine::Key;
using engine::PadAxis;
using engine::PadButton;

// Scancodes name physical positions, so W, A, S and D stay in the same place on any keyboard
// layout. On false `key` is not written, so callers must not read it.
bool KeyOf(SDL_Scancode code, Key& key) {
    switch (code) {
        case SDL_SCANCODE_W: key = Key::W; return true;
        case SDL_SCANCODE_A: key = Key::A; return true;
        case SDL_SCANCODE_S: key = Key::S; return true;
        case SDL_SCANCODE_D: key = Key::D; return true;
        case SDL_SCANCODE_UP: key = Key::Up; return true;
        case SDL_SCANCODE_DOWN: key = Key::Down; return true;
        case SDL_SCANCODE_LEFT: key = Key::Left; return true;
        case SDL_SCANCODE_RIGHT: key = Key::Right; return true;
        case SDL_SCANCODE_Q: key = Key::Q; return true;
        case SDL_SCANCODE_E: key = Key::E; return true;
        case SDL_SCANCODE_SPACE: key = Key::Space; return true;
        default: return false;
    }
}

bool PadButtonOf(Uint8 button, PadButton& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: out = PadButton::South; return true;
        case SDL_CONTROLLER_BUTTON_B: out = PadButton::East; return true;
        case SDL_CONTROLLER_BUTTON_X: out = PadButton::West; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = PadButton::North; return true;
        case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
        default: return false;
    }
}

// Mouse events come in window units, which can differ from drawable pixels on high-density
// screens: with a window 1280 wide and a drawable 2560 wide, x 100 becomes 200. The max avoids
// dividing by a zero-sized window.
glm::vec2 MousePixels(int x, int y, glm::vec2 drawable, glm::vec2 window) {
    glm::vec2 ratio = drawable / glm::max(window, glm::vec2(1.0f));
    return glm::vec2(static_cast<float>(x), static_cast<float>(y)) * ratio;
}

// Finger ids are 64-bit; the game's pointer ids are non-negative 32-bit
// (negative ones are the mouse and the script).
int32_t FingerId(SDL_FingerID id) { return static_cast<int32_t>(static_cast<uint64_t>(id) & 0x7fffffff); }

}  // namespace

SdlInput::SdlInput(engine::InputState& input, engine::DeviceControls& controls) : input_(input), controls_(controls) {
    // Stops at the first controller that opens; one that fails leaves pad_ null, so the loop tries
    // the next.
    for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i) OpenController(i);
}

SdlInput::~SdlInput() {
    if (pad_) SDL_GameControllerClose(pad_);
}

void SdlInput::OpenController(int index) {
    if (pad_ || !SDL_IsGameController(index)) return;
    pad_ = SDL_GameControllerOpen(index);
}

// A Down for an id already held is dropped, and so is a Move or Up for one that is not, so a mouse
// hovering with no button down sends nothing.
void SdlInput::Pointer(engine::PointerEvent::Kind kind, int32_t id, glm::vec2 at) {
    using Kind = engine::PointerEvent::Kind;
    bool held = std::find(held_.begin(), held_.end(), id) != held_.end();
    if (kind == Kind::Down) {
        if (held) return;
        held_.push_back(id);
        input_.PointerDown(id, at);
    } else if (kind == Kind::Move) {
        if (held) input_.PointerMove(id, at);
    } else {
        if (!held) return;
        held_.erase(std::remove(held_.begin(), held_.end(), id), held_.end());
        input_.PointerUp(id, at);
    }
}

void SdlInput::Handle(const SDL_Event& e, glm::vec2 drawable, glm::vec2 window) {
    using Kind = engine::PointerEvent::Kind;
    const int32_t mouse = engine::InputState::kMouse;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events too; skip SDL's mouse copies.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Pointer(e.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up, mouse,
                    MousePixels(e.button.x, e.button.y, drawable, window));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Pointer(Kind::Move, mouse, MousePixels(e.motion.x, e.motion.y, drawable, window));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            Kind kind = e.type == SDL_FINGERDOWN ? Kind::Down : e.type == SDL_FINGERUP ? Kind::Up : Kind::Move;
            // Finger positions are shares of the window, normally 0 to 1, so they scale by the
            // drawable directly: 0.5 of 2560 is 1280.
            Pointer(kind, FingerId(e.tfinger.fingerId), glm::vec2(e.tfinger.x, e.tfinger.y) * drawable);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key;
            if (KeyOf(e.key.keysym.scancode, key)) controls_.SetKey(key, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            OpenController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // A removal event carries an instance id, while an added event carries a device index,
            // so the open pad's own instance id is looked up. Another pad's removal changes
            // nothing.
            if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
                // A closed pad sends no more motion events, so a stick tilted at removal would
                // otherwise keep its last value.
                for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a)
                    controls_.SetPadAxis(static_cast<PadAxis>(a), 0.0f);
            }
            break;
        case SDL_CONTROLLERAXISMOTION: {
            float v = static_cast<float>(e.caxis.value) / 32767.0f;
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: controls_.SetPadAxis(PadAxis::LeftX, v); break;
                // Pads report down as positive; the game's sticks have +y up.
                case SDL_CONTROLLER_AXIS_LEFTY: controls_.SetPadAxis(PadAxis::LeftY, -v); break;
                case SDL_CONTROLLER_AXIS_RIGHTX: controls_.SetPadAxis(PadAxis::RightX, v); break;
                case SDL_CONTROLLER_AXIS_RIGHTY: controls_.SetPadAxis(PadAxis::RightY, -v); break;
                default: break;
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton b;
            if (PadButtonOf(e.cbutton.button, b)) controls_.SetPadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        default:
            break;
    }
}

void SdlInput::ReleaseAll() {
    // Pointer erases from held_, so the loop runs over a copy. The Up lands at (-1, -1), outside
    // the window, and a real release that follows is dropped because its id is no longer held.
    for (int32_t id : std::vector<int32_t>(held_)) Pointer(engine::PointerEvent::Kind::Up, id, glm::vec2(-1.0f));
    controls_.ReleaseAll();
}

// Filters and scales as Handle does, so a touch counts once, through its finger event, and not
// again through SDL's mouse copy. `at` is written only when the result is true.
bool SdlInput::PressPosition(const SDL_Event& e, glm::vec2 drawable, glm::vec2 window, glm::vec2& at) {
    if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        at = MousePixels(e.button.x, e.button.y, drawable, window);
        return true;
    }
    if (e.type == SDL_FINGERDOWN) {
        at = glm::vec2(e.tfinger.x, e.tfinger.y) * drawable;
        return true;
    }
    return false;
}

}  // namespace app
