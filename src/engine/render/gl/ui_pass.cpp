/*
 * Walks the scene's widgets in the order they are collected and turns each into painter calls,
 * fetching pictures and text lines from the two caches on the way. Positions are in screen pixels
 * with y growing downwards. DrawTextIn does the labels: it measures all lines first, then places
 * them, because the shrink factor depends on the widest one.
 */
#include "engine/render/gl/ui_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/debug_log.h"
#include "engine/render/gl/painter_2d.h"
#include "engine/render/gl/text_cache.h"
#include "engine/render/gl/texture_cache.h"
#include "engine/scene/entity.h"
#include "engine/ui/ui.h"

namespace engine {

void DrawTextIn(Painter2D& painter, TextCache& cache, std::string_view text, const ScreenRect& rect, float pixelSize,
                std::string_view alignment, glm::vec4 color) {
    if (text.empty() || pixelSize < 1.0f) return;
    int size = static_cast<int>(std::lround(pixelSize));
    // Split into lines without allocating per line.
    const Texture* lines[16];
    // At most 16 lines are drawn; text after them is dropped.
    int count = 0;
    float widest = 0.0f, height = 0.0f;
    size_t start = 0;
    // The <= lets a text ending in a line break count one more, empty line: "a\n" gives two. An
    // empty line has no texture but still takes pixelSize of height.
    while (start <= text.size() && count < 16) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const Texture* t = cache.Get(text.substr(start, end - start), size);
        lines[count++] = t;
        if (t) widest = std::max(widest, static_cast<float>(t->width));
        height += t ? static_cast<float>(t->height) : pixelSize;
        start = end + 1;
    }
    // No line gave a texture, so there is nothing to draw and no width to divide by.
    if (widest <= 0.0f) return;
    // Only ever shrinks: a 400 pixel line in a 300 pixel rectangle gives 0.75, and a shorter one
    // stays at 1. A rectangle without width is not fitted to.
    float scale = std::min(1.0f, rect.size.x > 0.0f ? rect.size.x / widest : 1.0f);
    float y = rect.min.y + 0.5f * (rect.size.y - height * scale);
    for (int i = 0; i < count; ++i) {
        const Texture* t = lines[i];
        float h = (t ? static_cast<float>(t->height) : pixelSize) * scale;
        if (t) {
            float w = static_cast<float>(t->width) * scale;
            // Centred unless the alignment is exactly "Left" or "Right", so an unknown word
            // centres too.
            float x = rect.min.x + 0.5f * (rect.size.x - w);
            if (alignment == "Left") x = rect.min.x;
            if (alignment == "Right") x = rect.Max().x - w;
            // Whole-pixel positions keep unscaled letters sharp under linear filtering.
            painter.Text(*t, {std::floor(x), std::floor(y)}, scale, color);
        }
        y += h;
    }
}

void UiPass::Draw(const Ui& ui, Painter2D& painter, TextureCache& textures, TextCache& text,
                  const DebugLog* log) {
    ui.CollectWidgets(widgets_);
    float scale = ui.Scale();
    for (const UiWidget& w : widgets_) {
        // One widget may carry several of these parts; the label is drawn last so it stays
        // readable on top of the others.
        if (w.bar) {
            float radius = 0.5f * w.rect.size.y;
            painter.Rect(w.rect, w.bar->backColor, radius);
            ScreenRect fill = w.rect;
            // A 200x20 bar at 0.05 has a fill 10 wide, whose radius drops from 10 to 5.
            fill.size.x *= w.bar->Value();
            // Keep a short fill round at both ends instead of a sliver.
            if (fill.size.x > 0.0f) painter.Rect(fill, w.bar->fillColor, std::min(radius, 0.5f * fill.size.x));
        }
        if (w.image) {
            const Picture& picture = w.image->GetPicture();
            // An image without a picture is a plain rectangle in its colour.
            if (picture.empty()) {
                painter.Rect(w.rect, w.image->color, 0.0f);
            } else if (const Texture* t = textures.Find(picture.path, w.rect.size)) {
                painter.Picture(*t, w.rect, w.image->color, ParseFillMethod(w.image->fillMethod),
                                w.image->FillAmount());
            } else if (log && reportedMissing_.insert(picture.path).second) {
                // The insert succeeds only the first time a path is seen, so a missing picture is
                // logged once and not every frame. Without a log the path is not remembered.
                log->Write("Image on " + w.entity->UniqueName() + ": no picture \"" + picture.path +
                           "\" in assets/textures");
            }
        }
        if (w.joystick) {
            const Joystick& j = *w.joystick;
            float range = j.handleRange * scale;
            // A held floating stick is drawn around its own base centre; otherwise the middle of
            // the widget is used.
            glm::vec2 centre = j.IsHeld() && j.IsFloating() ? j.BaseCentre() : w.rect.Center();
            // Vertical is negated because up on the stick means a smaller y on the screen.
            glm::vec2 knob = centre + glm::vec2(j.Horizontal(), -j.Vertical()) * range;
            // A floating stick at rest only hints where it is.
            float opacity = j.IsHeld() || j.Direction() != glm::vec2(0.0f) ? 0.95f : 0.55f;
            // A range of 50 pixels gives a base 120 across and a knob 55 across, so a fully pushed
            // knob reaches past the base's rim.
            float baseSize = range * 2.4f, knobSize = range * 1.1f;
            ScreenRect base{centre - glm::vec2(baseSize * 0.5f), glm::vec2(baseSize)};
            ScreenRect top{knob - glm::vec2(knobSize * 0.5f), glm::vec2(knobSize)};
            // Either picture may be missing; a plain disc of the same size then takes its place,
            // so the stick can still be seen.
            const Texture* baseTex = textures.Find(kJoystickBase, base.size);
            const Texture* knobTex = textures.Find(kJoystickKnob, top.size);
            if (baseTex)
                painter.Picture(*baseTex, base, {1, 1, 1, opacity});
            else
                painter.Rect(base, {0.1f, 0.12f, 0.2f, 0.35f * opacity}, baseSize * 0.5f);
            if (knobTex)
                painter.Picture(*knobTex, top, {1, 1, 1, opacity});
            else
                painter.Rect(top, {1, 1, 1, 0.8f * opacity}, knobSize * 0.5f);
        }
        if (w.label)
            DrawTextIn(painter, text, w.label->Text(), w.rect, w.label->fontSize * w.scale, w.label->alignment,
                       w.label->color);
    }
}

}  // namespace engine
