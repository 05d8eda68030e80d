/*
 * Computes a screen rectangle from an anchor, an offset and a size in reference pixels, and the
 * parent's rectangle. Place handles three cases in turn: stretched over both axes, stretched over
 * the width, and hung from a point. It is static and keeps no state; Resolve feeds it the
 * component's own fields.
 */
#include "engine/ui/rect_transform.h"

#include <glm/common.hpp>

namespace engine {

namespace {
// The point of the parent an anchor hangs from, as a fraction of its size
// from its top-left.
glm::vec2 AnchorPoint(Anchor anchor) {
    switch (anchor) {
        case Anchor::TopLeft: return {0.0f, 0.0f};
        case Anchor::Top: return {0.5f, 0.0f};
        case Anchor::TopRight: return {1.0f, 0.0f};
        case Anchor::Left: return {0.0f, 0.5f};
        case Anchor::Center: return {0.5f, 0.5f};
        case Anchor::Right: return {1.0f, 0.5f};
        case Anchor::BottomLeft: return {0.0f, 1.0f};
        case Anchor::Bottom: return {0.5f, 1.0f};
        case Anchor::BottomRight: return {1.0f, 1.0f};
        case Anchor::Stretch: return {0.0f, 0.0f};
        // Only y is used for the stretched rows, since Place takes their x from the margin.
        case Anchor::TopStretch: return {0.0f, 0.0f};
        case Anchor::BottomStretch: return {0.0f, 1.0f};
    }
    // Reached only by a value outside the enum, which is treated as the centre.
    return {0.5f, 0.5f};
}
}  // namespace

std::optional<Anchor> ParseAnchor(std::string_view name) { return EnumValueOf(kAnchorNames, name); }

void RectTransform::Describe(Schema<RectTransform>& s) {
    s.Field("anchor", &RectTransform::anchor, kAnchorNames);
    s.Field("offset", &RectTransform::offset);
    s.Field("size", &RectTransform::size);
    s.Field("fitWidth", &RectTransform::fitWidth);
}

ScreenRect RectTransform::Place(Anchor anchor, glm::vec2 offset, glm::vec2 size, const ScreenRect& parent,
                                float scale) {
    ScreenRect r;
    if (anchor == Anchor::Stretch) {
        const glm::vec2 margin = offset * scale;
        r.min = parent.min + margin;
        // Margins wider than the parent give a size of 0, never a negative one.
        r.size = glm::max(parent.size - 2.0f * margin, glm::vec2(0.0f));
        return r;
    }
    const glm::vec2 point = AnchorPoint(anchor);
    if (anchor == Anchor::TopStretch || anchor == Anchor::BottomStretch) {
        r.size = glm::max(glm::vec2(parent.size.x - 2.0f * offset.x * scale, size.y * scale), glm::vec2(0.0f));
        // With a 720 high parent at 0, scale 1, height 60 and offset y -10, a bottom row starts at
        // 720 - 10 - 60 = 650 and ends at 710.
        r.min = {parent.min.x + offset.x * scale,
                 parent.min.y + parent.size.y * point.y + offset.y * scale - r.size.y * point.y};
        return r;
    }
    r.size = glm::max(size * scale, glm::vec2(0.0f));
    // The same fraction picks the point on parent and widget: "TopRight" in a 1280 wide parent,
    // with width 100 and offset x -20, starts at 1280 - 20 - 100 = 1160.
    r.min = parent.min + parent.size * point + offset * scale - r.size * point;
    return r;
}

ScreenRect RectTransform::Resolve(const ScreenRect& parent, float scale) const {
    return Place(anchor, offset, size, parent, scale);
}

}  // namespace engine
