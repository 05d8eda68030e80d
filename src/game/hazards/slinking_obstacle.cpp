#include "game/hazards/slinking_obstacle.h"

#include <algorithm>

#include "game/core/tags.h"
#include "engine/scene/entity.h"
#include "game/core/author_refs.h"
#include "game/core/step_pace.h"

namespace game {

void SlinkingObstacle::Describe(engine::Schema<SlinkingObstacle>& s) {
    s.Field("shrinkAudio", &SlinkingObstacle::shrinkAudio).Required("played as it shrinks");
}

void SlinkingObstacle::OnCreate() {
    startScale = GetEntity().LocalScale();
    startSize = startScale.x;
}

// Deactivation ends the routines without letting them finish their count.
void SlinkingObstacle::OnDisable() { cycles_ = 0; }

void SlinkingObstacle::OnTriggerEnter(engine::Entity& other) {
    if (!other.CompareTag(tags::kPlayer)) return;
    Play(shrinkAudio);
    if (cycles_ >= kMaxCycles) return;
    StartRoutine(ShrinkAnimation());
}

engine::Routine SlinkingObstacle::ShrinkAnimation() {
    ++cycles_;
    engine::Entity& self = GetEntity();
    // Every component drops by the same step; none goes below 0, since a
    // negative scale would turn the platform inside out and its collider
    // (sized by the scale's magnitude) back on.
    StepPace shrink(Clock().Time(), kShrinkPace);
    while (self.LocalScale().x > 0.0f) {
        co_await engine::Wait(0.0f);
        for (int n = shrink.Due(Clock().Time()); n > 0 && self.LocalScale().x > 0.0f; --n)
            self.SetLocalScale(glm::max(self.LocalScale() - glm::vec3(kShrinkStep), glm::vec3(0.0f)));
    }
    co_await engine::Wait(kGoneFor);
    // Each axis grows back to its own starting scale and stops there.
    StepPace grow(Clock().Time(), kGrowPace);
    while (self.LocalScale().x < startSize) {
        co_await engine::Wait(0.0f);
        for (int n = grow.Due(Clock().Time()); n > 0 && self.LocalScale().x < startSize; --n)
            self.SetLocalScale(glm::min(self.LocalScale() + glm::vec3(kGrowStep), glm::max(startScale, glm::vec3(0.0f))));
    }
    --cycles_;
}

}  // namespace game
