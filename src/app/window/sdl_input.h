// SdlInput: turns SDL's mouse, touch, keyboard and game-controller events
// into the game's controls - pointers into InputState, keys and pad sticks
// and buttons into DeviceControls (WASD/arrows steer, Q/E swing the second
// stick, space or the pad's south button jump).
#pragma once
#include <SDL.h>

#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/input.h"

namespace app {

class SdlInput {
public:
    SdlInput(engine::InputState& input, engine::DeviceControls& controls);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // `drawable` is the GL drawable size in pixels, `window` the window's
    // size in screen coordinates (they differ on high-density screens).
    void Handle(const SDL_Event& e, glm::vec2 drawable, glm::vec2 window);
    // Lifts every held pointer, key and pad control, so that nothing stays
    // pressed across a pause.
    void ReleaseAll();

    // A pointer press in drawable pixels, for the frontend's own panels.
    static bool PressPosition(const SDL_Event& e, glm::vec2 drawable, glm::vec2 window, glm::vec2& at);

private:
    void Pointer(engine::PointerEvent::Kind kind, int32_t id, glm::vec2 at);
    void OpenController(int index);

    engine::InputState& input_;
    engine::DeviceControls& controls_;
    std::vector<int32_t> held_;
    SDL_GameController* pad_ = nullptr;
};

}  // namespace app
