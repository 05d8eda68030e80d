#include "game/enemies/enemy_shot.h"

#include <glm/geometric.hpp>

#include "game/core/tags.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/entity.h"
#include "game/core/author_refs.h"
#include "game/core/effect_pool.h"
#include "game/core/projectile_burst.h"

namespace game {

void EnemyShot::Describe(engine::Schema<EnemyShot>& s) {
    s.Field("projectiles", &EnemyShot::projectiles).Required("the shots it throws in turn");
    s.Field("muzzle", &EnemyShot::muzzle).Required("where its shots leave");
    s.Field("shotSpeed", &EnemyShot::shotSpeed);
    s.Field("muzzleFlash", &EnemyShot::muzzleFlash);
    s.Field("shotAudio", &EnemyShot::shotAudio);
    s.Op("Shoot", &EnemyShot::Shoot);
}

void EnemyShot::OnCreate() {
    // Brought in once and hidden again, so that a first shot in the middle of
    // play creates and builds nothing.
    WarmUp(projectiles);
    for (const engine::EntityRef& p : projectiles) Show(p, false);
    // The muzzle flash first shows at the first shot: its clip is read now.
    PrepareEffect(muzzleFlash, GetRuntime());
}

void EnemyShot::Shoot() {
    if (projectiles.empty()) return;
    if (next_ >= static_cast<int32_t>(projectiles.size())) next_ = 0;
    engine::Entity* shot = projectiles[next_].Get();
    next_ = (next_ + 1) % static_cast<int32_t>(projectiles.size());

    engine::Entity& self = GetEntity();
    glm::vec3 dir = self.Forward();
    dir.y = 0.0f;
    const float len = glm::length(dir);
    dir = len > 1e-4f ? dir / len : glm::vec3(0, 0, 1);

    if (shot != nullptr) {
        // Hidden first, so a shot still in the air leaves its contacts and
        // comes back as a fresh one.
        shot->SetActive(false);
        const engine::Entity* from = muzzle.Get();
        shot->SetPosition(from != nullptr ? from->Position() : self.Position());
        shot->SetRotation(self.Rotation());
        shot->SetActive(true);
        if (engine::RigidBody* body = shot->Get<engine::RigidBody>()) body->SetVelocity(dir * shotSpeed);
    }
    if (engine::Entity* flash = muzzleFlash.Get()) {
        flash->SetActive(false);
        flash->SetActive(true);
    }
    Play(shotAudio);
}

void EnemyShot::AuthorProblems(const std::string& who, std::vector<std::string>& problems) const {
    for (size_t i = 0; i < projectiles.size(); ++i) {
        const engine::Entity* p = projectiles[i].Get();
        const std::string at = who + ": EnemyShot.projectiles[" + std::to_string(i) + "]";
        if (p == nullptr) continue;  // the schema's check reports it
        if (!p->CompareTag(tags::kEnemyProjectile))
            problems.push_back(at + " \"" + p->UniqueName() + "\" must be tagged \"EnemyProjectile\" to hurt the hero");
        if (p->Get<engine::RigidBody>() == nullptr)
            problems.push_back(at + " \"" + p->UniqueName() + "\" has no RigidBody to fly with");
    }
    if (shotSpeed == 0.0f) problems.push_back(who + ": EnemyShot.shotSpeed is 0");
}

}  // namespace game
