// PausePanel: the panel over a paused game - resume, home, and the sound and
// music volumes (minus / plus buttons and a bar that takes a press anywhere
// along it). Laid out in 1280x720 reference pixels scaled to the screen's
// height, like the game's own UI.
#pragma once
#include <glm/vec2.hpp>

#include "app/window/user_settings.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class Renderer;
}

namespace app {

class PausePanel {
public:
    enum class Action { None, Resume, Home, VolumeChanged };
    static constexpr float kVolumeStep = 0.1f;

    bool IsOpen() const { return open_; }
    void Open() { open_ = true; }
    void Close() { open_ = false; }

    // A press at `at` (screen pixels) on a `screen`-sized window.
    Action Press(glm::vec2 at, glm::vec2 screen, UserSettings& settings) const;
    void Draw(engine::Renderer& renderer, glm::vec2 screen, const UserSettings& settings) const;

    struct Layout {
        engine::ScreenRect panel, title, resume, home;
        engine::ScreenRect label[2], minus[2], bar[2], plus[2];  // 0 sound, 1 music
        float scale = 1.0f;
    };
    static Layout LayoutFor(glm::vec2 screen);

private:
    bool open_ = false;
};

}  // namespace app
