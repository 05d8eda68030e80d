// EnemyBoss: the boss's hit points. Between attacks every hero spell that
// touches it takes one point, shows its HP bar for 2 s and plays the hit
// effect of the spell's kind; the killing hit starts the death animation,
// whose end reports the win.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"
#include "engine/ui/image.h"

namespace game {

class GameControllerBattle;
class BossAttacks;

class EnemyBoss : public engine::Component {
public:
    static constexpr float kHpBarTime = 2.0f;

    // --- author fields
    int32_t totalHp = 10;
    engine::ComponentRef<GameControllerBattle> gameController;
    engine::ComponentRef<BossAttacks> bossAttacks;
    engine::ComponentRef<engine::Animator> animator;
    engine::ComponentRef<engine::Image> hpImageEnemy;
    engine::EntityRef hpImageObject;
    std::vector<engine::EntityRef> basicHitEffect, fireHitEffect, iceHitEffect, poisonHitEffect, thunderHitEffect;
    engine::ComponentRef<engine::AudioSource> hurtAudio, gameOverAudio;

    // --- state
    bool isGameOverEnemy = false;
    int32_t startingHp = 0;
    int32_t currentBasicHitEffect = 0, currentFireHitEffect = 0, currentIceHitEffect = 0, currentPoisonHitEffect = 0,
            currentThunderHitEffect = 0;

    static void Describe(engine::Schema<EnemyBoss>& s);

    void OnCreate() override;
    void OnTriggerEnter(engine::Entity& other) override;

    void ChangeHp(int32_t changeAmonut);
    engine::Routine ShowTotalHpEnemy();
    void SpawnHitEffect(int32_t spellNumber);

private:
    // The one change the game makes, for buttons and scripts.
    void TakeOneHitPoint() { ChangeHp(-1); }
};

}  // namespace game
