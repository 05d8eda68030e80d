// EnemyProjectile: one of the boss's pooled spell projectiles. Its first
// contact with any volume may end the boss's spell cast attack; on the hero it
// takes a hit point (shield or not) and explodes, elsewhere it just vanishes.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"

namespace game {

class BossAttacks;
class PlayerBattleMovement;

class EnemyProjectile : public engine::Component {
public:
    engine::EntityRef explosionEffect;
    engine::ComponentRef<engine::AudioSource> explosionAudio;
    engine::ComponentRef<BossAttacks> bossAttacks;
    engine::ComponentRef<PlayerBattleMovement> playerBattleMovement;

    static constexpr std::string_view kTypeName = "EnemyProjectile";
    static void Describe(engine::Schema<EnemyProjectile>& s);

    void OnTriggerEnter(engine::Entity& other) override;
    void SpawnAndPlayExplosion();
};

}  // namespace game
