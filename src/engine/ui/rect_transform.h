// RectTransform: places a widget's rectangle against an edge, a corner, the
// centre of the screen (or of its nearest parent with a RectTransform), or
// stretched over it. Sizes and offsets are in pixels of the 1280x720
// reference screen and scale with the screen height; "TopStretch" and
// "BottomStretch" rows span the parent's width, so a title between two
// corner widgets narrows (and its text shrinks) on a narrower screen.
#pragma once
#include <array>
#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/scene/component.h"
#include "engine/scene/schema.h"

namespace engine {

enum class Anchor : int32_t {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
    Stretch,
    TopStretch,
    BottomStretch
};

// The names files use for the anchors.
inline constexpr std::array<EnumName<Anchor>, 12> kAnchorNames{{
    {"TopLeft", Anchor::TopLeft},
    {"Top", Anchor::Top},
    {"TopRight", Anchor::TopRight},
    {"Left", Anchor::Left},
    {"Center", Anchor::Center},
    {"Right", Anchor::Right},
    {"BottomLeft", Anchor::BottomLeft},
    {"Bottom", Anchor::Bottom},
    {"BottomRight", Anchor::BottomRight},
    {"Stretch", Anchor::Stretch},
    {"TopStretch", Anchor::TopStretch},
    {"BottomStretch", Anchor::BottomStretch},
}};

// "TopLeft", "Top", ..., "Center", ..., "BottomRight", "Stretch",
// "TopStretch", "BottomStretch" (exact names).
std::optional<Anchor> ParseAnchor(std::string_view name);

// A rectangle in screen pixels: origin top-left, +y down.
struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
};

class RectTransform : public Component {
public:
    // Which point of the parent the rectangle hangs from; the rectangle's own
    // matching point sits there (a "TopRight" widget's top-right corner sits
    // at the parent's top-right corner, moved by `offset`).
    Anchor anchor = Anchor::Center;
    // x, y in reference pixels, +x right, +y down; for "Stretch" the margin
    // kept from each side of the parent (x left and right, y top and bottom);
    // for "TopStretch" / "BottomStretch" x is the margin left and right and y
    // moves the row down from the top edge (up from the bottom one: negative).
    glm::vec2 offset{0.0f};
    // Width and height in reference pixels; "Stretch" ignores both, the
    // stretched rows the width.
    glm::vec2 size{100.0f, 100.0f};
    // A row of cards made for the 16:9 screen: when it is wider than its
    // parent (less kFitMargin on each side) it and everything inside it
    // shrink together, keeping their proportions, until it fits.
    bool fitWidth = false;
    static constexpr float kFitMargin = 16.0f;

    static constexpr std::string_view kTypeName = "RectTransform";
    static void Describe(Schema<RectTransform>& s);

    // The rectangle inside `parent` at `scale` screen pixels per reference pixel.
    static ScreenRect Place(Anchor anchor, glm::vec2 offset, glm::vec2 size, const ScreenRect& parent, float scale);
    ScreenRect Resolve(const ScreenRect& parent, float scale) const;
};

}  // namespace engine
