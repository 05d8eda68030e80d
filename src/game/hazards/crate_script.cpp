#include "game/hazards/crate_script.h"

#include "engine/scene/entity.h"
#include "engine/scene/scene.h"

namespace game {

void CrateScript::Describe(engine::Schema<CrateScript>& s) {
    s.Field("explosionEffect", &CrateScript::explosionEffect).Required("cloned as the crate bursts");
    s.Field("jewelObject", &CrateScript::jewelObject).Required("the crystal inside");
    s.Op("ExplodeCrate", &CrateScript::ExplodeCrate);
}

void CrateScript::ExplodeCrate() {
    engine::Entity& self = GetEntity();
    // Two contacts in one step may both ask; the crate bursts once.
    if (self.IsRemoved()) return;
    // Freed first, so the crystal outlives the crate's removal.
    if (engine::Entity* jewel = jewelObject.Get()) jewel->SetParent(nullptr, true);
    if (const engine::Template* t = explosionEffect.Get()) GetScene().Clone(*t, self.Position(), glm::quat(1, 0, 0, 0));
    GetScene().Remove(self);
}

}  // namespace game
