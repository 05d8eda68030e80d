/*
 * Finds the finish once on creation, then re-aims the arrow at it each frame.
 */
#include "game/level/arrow_finish_direction.h"

#include "engine/scene/entity.h"
#include "engine/scene/scene.h"
#include "game/core/tags.h"

namespace game {

void ArrowFinishDirection::Describe(engine::Schema<ArrowFinishDirection>& s) { (void)s; }

void ArrowFinishDirection::OnCreate() { finishTransform = GetScene().FindWithTag(tags::kFinish); }

void ArrowFinishDirection::Update() {
    engine::Entity* finish = finishTransform.Get();
    if (finish == nullptr) return;
    targetPos = finish->Position();
    engine::Entity& self = GetEntity();
    // LookAt supplies the heading; only then is the pitch overwritten with 90, since LookAt would
    // otherwise undo the tilt.
    self.LookAt(targetPos);
    const glm::vec3 e = self.EulerAngles();
    self.SetEulerAngles(glm::vec3(90.0f, e.y, e.z));
}

}  // namespace game
