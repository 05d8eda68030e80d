// PlayerProjectile: one of the hero's pooled spells, tagged "PlayerProjectile".
// Its first contact with any volume shows its explosion there, plays its sound
// and hides the projectile; the enemy it touched takes its own side of the hit,
// with the hit effect that projectileNumber (the spell number) selects.
#pragma once
#include <cstdint>

#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"

namespace game {

class PlayerProjectile : public engine::Component {
public:
    // 0 basic, 1 fire, 2 ice, 3 poison, 4 thunder; any other value shows no hit effect.
    int32_t projectileNumber = 0;
    engine::EntityRef explosionEffect;
    engine::ComponentRef<engine::AudioSource> explosionAudio;

    static constexpr std::string_view kTypeName = "PlayerProjectile";
    static void Describe(engine::Schema<PlayerProjectile>& s);

    void OnTriggerEnter(engine::Entity& other) override;
    void SpawnAndPlayExplosion();
};

}  // namespace game
