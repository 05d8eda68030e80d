#include "engine/ui/rect_transform.h"

#include <array>

#include <glm/common.hpp>

#include "engine/platform/debug_log.h"
#include "engine/scene/entity.h"

namespace engine {

namespace {
struct AnchorName {
    const char* name;
    Anchor anchor;
    glm::vec2 point;  // fraction of the parent's size, from its top-left
};
constexpr std::array<AnchorName, 10> kAnchors{{
    {"TopLeft", Anchor::TopLeft, {0.0f, 0.0f}},
    {"Top", Anchor::Top, {0.5f, 0.0f}},
    {"TopRight", Anchor::TopRight, {1.0f, 0.0f}},
    {"Left", Anchor::Left, {0.0f, 0.5f}},
    {"Center", Anchor::Center, {0.5f, 0.5f}},
    {"Right", Anchor::Right, {1.0f, 0.5f}},
    {"BottomLeft", Anchor::BottomLeft, {0.0f, 1.0f}},
    {"Bottom", Anchor::Bottom, {0.5f, 1.0f}},
    {"BottomRight", Anchor::BottomRight, {1.0f, 1.0f}},
    {"Stretch", Anchor::Stretch, {0.0f, 0.0f}},
}};
}  // namespace

std::optional<Anchor> ParseAnchor(std::string_view name) {
    for (const auto& a : kAnchors)
        if (name == a.name) return a.anchor;
    return std::nullopt;
}

void RectTransform::Describe(Schema<RectTransform>& s) {
    s.Field("anchor", &RectTransform::anchor);
    s.Field("offset", &RectTransform::offset);
    s.Field("size", &RectTransform::size);
}

void RectTransform::OnCreate() {
    if (!ParseAnchor(anchor))
        Log().Write("RectTransform " + GetEntity().UniqueName() + ": unknown anchor \"" + anchor +
                    "\", placed at the centre");
}

ScreenRect RectTransform::Place(Anchor anchor, glm::vec2 offset, glm::vec2 size, const ScreenRect& parent,
                                float scale) {
    ScreenRect r;
    if (anchor == Anchor::Stretch) {
        const glm::vec2 margin = offset * scale;
        r.min = parent.min + margin;
        r.size = glm::max(parent.size - 2.0f * margin, glm::vec2(0.0f));
        return r;
    }
    glm::vec2 point(0.5f);
    for (const auto& a : kAnchors)
        if (a.anchor == anchor) point = a.point;
    r.size = glm::max(size * scale, glm::vec2(0.0f));
    r.min = parent.min + parent.size * point + offset * scale - r.size * point;
    return r;
}

ScreenRect RectTransform::Resolve(const ScreenRect& parent, float scale) const {
    return Place(ParseAnchor(anchor).value_or(Anchor::Center), glm::vec2(offset), glm::vec2(size), parent, scale);
}

}  // namespace engine
