#include "game/battle/boss_movement.h"

#include "engine/scene/entity.h"

namespace game {

void BossMovement::Describe(engine::Schema<BossMovement>& s) {
    s.Field("rotateTarget", &BossMovement::rotateTarget);
    s.Op("RotateToTarget", &BossMovement::RotateToTarget);
}

void BossMovement::Update() { RotateToTarget(); }

void BossMovement::RotateToTarget() {
    // The hero's entity is only hidden while it is dead: the boss keeps
    // watching the spot where it fell.
    const engine::Entity* target = rotateTarget.Get();
    if (target == nullptr) return;
    engine::Entity& self = GetEntity();
    const glm::vec3 d = target->Position() - self.Position();
    // Straight above or below gives no heading to look along.
    if (d.x * d.x + d.z * d.z < 1e-8f) return;
    self.LookAt(target->Position());
}

}  // namespace game
