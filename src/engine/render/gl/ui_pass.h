// UiPass: draws the scene's UI widgets over the 3D picture in scene order
// (later ones on top): bars, pictures with their fill, on-screen joysticks
// (base and knob, following the finger while held) and labels.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/ui/ui_service.h"

namespace engine {

class DebugLog;
class Painter2D;
class TextCache;
class TextureCache;

class UiPass {
public:
    // Joystick pictures under assets/textures/.
    static constexpr const char* kJoystickBase = "joystick_base.png";
    static constexpr const char* kJoystickKnob = "joystick_knob.png";

    void Draw(const Ui& ui, Painter2D& painter, TextureCache& textures, TextCache& text, const DebugLog* log);

private:
    std::vector<UiWidget> widgets_;
    std::set<std::string, std::less<>> reportedMissing_;
};

// Draws `text` (lines split at '\n') inside `rect`, `pixelSize` high a line,
// aligned "Left", "Center" or "Right" and centred vertically; shrunk to fit
// the rectangle's width when it is too long.
void DrawTextIn(Painter2D& painter, TextCache& cache, std::string_view text, const ScreenRect& rect, float pixelSize,
                std::string_view alignment, glm::vec4 color);

}  // namespace engine
