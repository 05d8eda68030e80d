// ProjectilePlatformEnemy: a level projectile (a cannon ball, a shooter's
// shot) that bursts on its first contact of any kind: the explosion effect is
// moved to it and shown, its sound plays, and the projectile is hidden until
// whatever launched it shows it again. The tag "EnemyProjectile" on the same
// entity is what kills the hero.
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

    static void Describe(engine::Schema<ProjectilePlatformEnemy>& s) {
        s.Field("explosionEffect", &ProjectilePlatformEnemy::explosionEffect);
        s.Field("explosionAudio", &ProjectilePlatformEnemy::explosionAudio);
    }

    void OnCreate() override;
    void OnTriggerEnter(engine::Entity& other) override;
    void SpawnAndPlayExplosion();
};

}  // namespace game
