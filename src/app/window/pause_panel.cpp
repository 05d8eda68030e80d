/*
 * Lays out, hit-tests and draws the pause panel from one set of rectangles. Press and Draw each
 * call LayoutFor with the screen size they are given, so touch areas and pictures agree as long as
 * both get the same size. Both do nothing while the panel is closed, and volume changes go
 * straight into the caller's settings.
 */
#include "app/window/pause_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/render/gl/renderer.h"

namespace app {
namespace {

using engine::ScreenRect;

ScreenRect At(glm::vec2 origin, float scale, float x, float y, float w, float h) {
    return ScreenRect{origin + glm::vec2(x, y) * scale, glm::vec2(w, h) * scale};
}

// Lands on whole tenths even from a value the bar left in between: 0.33 plus 0.1 is 0.43, rounded
// to 0.4. The clamp holds the ends at 0 and 1.
float Step(float v, float by) { return std::clamp(std::round((v + by) * 10.0f) / 10.0f, 0.0f, 1.0f); }

void Button(engine::Renderer& r, const ScreenRect& rect, const char* text, float scale, glm::vec4 color) {
    r.OverlayRect({rect.min + glm::vec2(0, 4 * scale), rect.size}, {0.1f, 0.12f, 0.25f, 0.35f}, 18 * scale);
    r.OverlayRect(rect, color, 18 * scale);
    r.OverlayText(text, rect, 34 * scale, {1, 1, 1, 1});
}

}  // namespace

PausePanel::Layout PausePanel::LayoutFor(glm::vec2 screen) {
    Layout l;
    // Scale follows the height alone: 1080 pixels give 1.5 and a panel of 900 by 780. The floor of
    // 1 keeps it above zero for an empty window.
    l.scale = std::max(screen.y, 1.0f) / 720.0f;
    // Everything keeps clear of the panel picture's frame (about 24 pixels).
    glm::vec2 size = glm::vec2(600, 520) * l.scale;
    l.panel = ScreenRect{(screen - size) * 0.5f, size};
    glm::vec2 o = l.panel.min;
    float s = l.scale;
    l.title = At(o, s, 40, 40, 520, 64);
    l.resume = At(o, s, 120, 120, 360, 76);
    l.home = At(o, s, 120, 210, 360, 76);
    for (int i = 0; i < 2; ++i) {
        float y = 312 + 84 * i;
        l.label[i] = At(o, s, 74, y, 124, 60);
        l.minus[i] = At(o, s, 212, y + 4, 52, 52);
        l.bar[i] = At(o, s, 278, y + 18, 180, 24);
        l.plus[i] = At(o, s, 472, y + 4, 52, 52);
    }
    return l;
}

PausePanel::Action PausePanel::Press(glm::vec2 at, glm::vec2 screen, UserSettings& settings) const {
    if (!open_) return Action::None;
    Layout l = LayoutFor(screen);
    // Resume and Home are only reported; open_ stays set until the caller closes the panel.
    if (l.resume.Contains(at)) return Action::Resume;
    if (l.home.Contains(at)) return Action::Home;
    float* volumes[2] = {&settings.soundVolume, &settings.musicVolume};
    for (int i = 0; i < 2; ++i) {
        float before = *volumes[i];
        if (l.minus[i].Contains(at)) *volumes[i] = Step(before, -kVolumeStep);
        if (l.plus[i].Contains(at)) *volumes[i] = Step(before, kVolumeStep);
        // The bar's touch area is taller than the bar itself.
        ScreenRect bar = l.bar[i];
        bar.min.y -= 16 * l.scale;
        bar.size.y += 32 * l.scale;
        if (bar.Contains(at)) *volumes[i] = std::clamp((at.x - bar.min.x) / bar.size.x, 0.0f, 1.0f);
        // Minus at 0 or plus at 1 clamps to the same value, so it falls through to None.
        if (*volumes[i] != before) return Action::VolumeChanged;
    }
    return Action::None;
}

void PausePanel::Draw(engine::Renderer& r, glm::vec2 screen, const UserSettings& settings) const {
    if (!open_) return;
    Layout l = LayoutFor(screen);
    float s = l.scale;
    r.OverlayRect({{0, 0}, screen}, {0.05f, 0.06f, 0.14f, 0.55f});
    if (!r.OverlayPicture("panel.png", l.panel)) r.OverlayRect(l.panel, {0.97f, 0.95f, 1.0f, 0.97f}, 36 * s);
    r.OverlayText("Paused", l.title, 52 * s, {1.0f, 0.86f, 0.35f, 1.0f});
    Button(r, l.resume, "Resume", s, {0.32f, 0.74f, 0.45f, 1.0f});
    Button(r, l.home, "Home", s, {0.36f, 0.56f, 0.92f, 1.0f});
    const char* names[2] = {"Sound", "Music"};
    float values[2] = {settings.soundVolume, settings.musicVolume};
    for (int i = 0; i < 2; ++i) {
        r.OverlayText(names[i], l.label[i], 30 * s, {0.3f, 0.32f, 0.5f, 1.0f}, "Left");
        Button(r, l.minus[i], "-", s, {0.55f, 0.5f, 0.85f, 1.0f});
        Button(r, l.plus[i], "+", s, {0.55f, 0.5f, 0.85f, 1.0f});
        r.OverlayRect(l.bar[i], {0.25f, 0.27f, 0.45f, 0.35f}, 12 * s);
        engine::ScreenRect fill = l.bar[i];
        fill.size.x *= values[i];
        // The radius is at most half the fill's width: at scale 1 a volume of 0.05 is 9 pixels
        // wide and gets 4.5, not 12.
        if (fill.size.x > 0.5f) r.OverlayRect(fill, {1.0f, 0.8f, 0.3f, 1.0f}, std::min(12 * s, fill.size.x * 0.5f));
    }
}


}  // namespace app
