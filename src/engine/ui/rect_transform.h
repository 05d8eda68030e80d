// RectTransform: places a widget's rectangle against an edge, a corner, the
// centre of the screen (or of its nearest parent with a RectTransform), or
// stretched over it. Sizes and offsets are in pixels of the 1280x720
// reference screen and scale with the screen height.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/component.h"
#include "engine/scene/schema.h"

namespace engine {

enum class Anchor { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight, Stretch };

// "TopLeft", "Top", ..., "Center", ..., "BottomRight", "Stretch".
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
    std::string anchor = "Center";
    // x, y in reference pixels, +x right, +y down; for "Stretch" the margin
    // kept from each side of the parent (x left and right, y top and bottom).
    glm::vec3 offset{0.0f};
    // Width and height in reference pixels (z unused); ignored by "Stretch".
    glm::vec3 size{100.0f, 100.0f, 0.0f};

    static void Describe(Schema<RectTransform>& s);
    void OnCreate() override;

    // The rectangle inside `parent` at `scale` screen pixels per reference pixel.
    static ScreenRect Place(Anchor anchor, glm::vec2 offset, glm::vec2 size, const ScreenRect& parent, float scale);
    // An unknown anchor name places as "Center" (and was reported at creation).
    ScreenRect Resolve(const ScreenRect& parent, float scale) const;
};

}  // namespace engine
