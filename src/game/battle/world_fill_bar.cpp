/*
 * Stretches the child `fill` along x to match the Image's fill amount, rewriting its transform
 * only when that amount changes.
 */
#include "game/battle/world_fill_bar.h"

#include <algorithm>

#include "engine/scene/entity.h"
#include "engine/ui/image.h"

namespace game {

void WorldFillBar::Describe(engine::Schema<WorldFillBar>& s) {
    s.Field("fill", &WorldFillBar::fill);
    s.Field("width", &WorldFillBar::width);
}

void WorldFillBar::OnCreate() { LateUpdate(); }

void WorldFillBar::LateUpdate() {
    engine::Entity* bar = fill.Get();
    const engine::Image* image = GetEntity().Get<engine::Image>();
    if (bar == nullptr || image == nullptr) return;
    const float f = std::clamp(image->FillAmount(), 0.0f, 1.0f);
    // shown_ starts at -1, outside the clamped range, so the first successful pass always writes.
    if (f == shown_) return;
    shown_ = f;
    glm::vec3 scale = bar->LocalScale();
    scale.x = std::max(f * width, 0.001f);
    bar->SetLocalScale(scale);
    // Anchored at the bar's left end.
    glm::vec3 at = bar->LocalPosition();
    // With width 2 and f 0.25, x scales to 0.5 and the centre moves to -0.75.
    at.x = (f - 1.0f) * width * 0.5f;
    bar->SetLocalPosition(at);
}

}  // namespace game
