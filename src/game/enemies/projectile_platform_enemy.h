// ProjectilePlatformEnemy: a level projectile (a cannon ball, a shooter's
// shot) that bursts on its first contact with something that blocks it: the
// hero, or any entity with a solid collider or a character mover (walls,
// ground, crates, platforms, enemies). Volumes that are triggers only — a
// crystal, a checkpoint, the finish, the sea below the level — let it fly on,
// so a crystal in the line of fire never shields the hero. At the burst the
// explosion effect is moved to it and shown, its sound plays, and the
// projectile is hidden until whatever launched it shows it again. The tag
// "EnemyProjectile" on the same entity is what kills the hero.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"

namespace game {

class ProjectilePlatformEnemy : public engine::Component {
public:
    engine::EntityRef explosionEffect;
    engine::ComponentRef<engine::AudioSource> explosionAudio;

    static constexpr std::string_view kTypeName = "ProjectilePlatformEnemy";
    static void Describe(engine::Schema<ProjectilePlatformEnemy>& s) {
        s.Field("explosionEffect", &ProjectilePlatformEnemy::explosionEffect).Required("shown as it bursts");
        s.Field("explosionAudio", &ProjectilePlatformEnemy::explosionAudio).Required("played as it bursts");
    }

    void OnCreate() override;
    void OnTriggerEnter(engine::Entity& other) override;
    void SpawnAndPlayExplosion();

    // Whether a level projectile bursts on touching `other`.
    static bool Blocks(const engine::Entity& other);
};

}  // namespace game
