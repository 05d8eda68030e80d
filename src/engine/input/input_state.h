// InputState: this frame's pointer events, the two held sticks and the named
// actions, filled between frames by the frontend or a script and consumed by
// the UI service in the input stage.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// Which on-screen stick a held value belongs to: the steering stick (the
// hero's or the boat's) or the second stick (the orbit camera's).
enum class StickControl { Steer, Second };

struct PointerEvent {
    // Cancel lifts every pointer without a click (focus lost, game paused).
    enum class Kind { Down, Move, Up, Cancel };
    Kind kind = Kind::Down;
    // Touches use their finger id; the mouse is kMouse; a scripted pointer
    // kScript; a held steering key or pad stick kDevice.
    int32_t id = 0;
    // A scripted pointer touches "the screen" without a position: it drives the
    // primary pointer's down/up but hits no widget.
    bool hasPosition = true;
    // Screen pixels, origin top-left, +y down.
    glm::vec2 position{0.0f};
};

class InputState {
public:
    static constexpr int32_t kMouse = -1;
    static constexpr int32_t kScript = -2;
    static constexpr int32_t kDevice = -3;

    // --- pointers (touches, mouse, script)
    void PointerDown(int32_t id, glm::vec2 position);
    void PointerMove(int32_t id, glm::vec2 position);
    void PointerUp(int32_t id, glm::vec2 position);
    // The script's `pointer down|up`: a touch somewhere on the screen, on no widget.
    void ScriptPointerDown();
    void ScriptPointerUp();
    // A steering key or pad stick held: the thumb on the stick of a phone,
    // down on the screen but on no widget (it presses nothing under it).
    void DevicePointerDown();
    void DevicePointerUp();
    // Every pointer held now is lifted without pressing what it held: for a
    // lost focus or a pause, when the lifts themselves may never arrive.
    void CancelPointers();

    // --- held sticks, axes in -1..1 (values outside are clamped)
    void SetStick(StickControl control, glm::vec2 axes);
    glm::vec2 Stick(StickControl control) const {
        return control == StickControl::Steer ? steer_ : second_;
    }

    // --- named actions pressed since the last frame ("Jump"); a button whose
    // `action` field names one is pressed as if tapped.
    void PressAction(std::string_view action) { actions_.emplace_back(action); }

    // Consumed by the UI service once a frame, in the order they happened.
    // `out` is cleared and swapped in, so the two buffers keep their capacity
    // and a frame allocates nothing.
    void TakePointerEvents(std::vector<PointerEvent>& out);
    void TakeActions(std::vector<std::string>& out);
    bool HasPendingEvents() const { return !events_.empty() || !actions_.empty(); }

private:
    std::vector<PointerEvent> events_;
    std::vector<std::string> actions_;
    glm::vec2 steer_{0.0f};
    glm::vec2 second_{0.0f};
};

}  // namespace engine
