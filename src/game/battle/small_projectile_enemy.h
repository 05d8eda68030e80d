// SmallProjectileEnemy: one of a minion's pooled spells. Its first contact
// with any volume ends its minion's cast; on the hero it takes a hit point and
// explodes, elsewhere it vanishes without a sound.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"

namespace game {

class SmallEnemyControler;
class PlayerBattleMovement;

class SmallProjectileEnemy : public engine::Component {
public:
    engine::EntityRef explosionEffect;
    engine::ComponentRef<engine::AudioSource> explosionAudio;
    engine::ComponentRef<SmallEnemyControler> smallEnemyControler;
    // The hero, found when the projectile is first shown.
    engine::ComponentRef<PlayerBattleMovement> playerBattleMovement;

    static constexpr std::string_view kTypeName = "SmallProjectileEnemy";
    static void Describe(engine::Schema<SmallProjectileEnemy>& s);

    void OnCreate() override;
    void OnTriggerEnter(engine::Entity& other) override;
    void SpawnAndPlayExplosion();
};

}  // namespace game
