// BattleEnemy: the hit points the boss (EnemyBoss) and the minions
// (SmallEnemyControler) share. Every hero spell that touches the enemy while
// it is not shielded takes one point and plays the hit effect of the spell's
// kind from that kind's pool; above 0 the enemy plays "Take Damage" and its
// hurt sound and shows its HP bar (the share left) for 2 s; the point that
// takes it to 0 plays its defeat sound and hands over to the enemy's own fall.
// While the battle is over — the hero down, or the battle won — spells take
// nothing: a spell still flying from a fallen hero cannot win the battle.
#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/image.h"

namespace game {

class GameControllerBattle;

class BattleEnemy : public engine::Component {
public:
    static constexpr float kHpBarTime = 2.0f;

    // --- author fields
    int32_t totalHp;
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

    void OnTriggerEnter(engine::Entity& other) override;

    void ChangeHp(int32_t changeAmonut);
    engine::Routine ShowTotalHpEnemy();
    void SpawnHitEffect(int32_t spellNumber);

protected:
    explicit BattleEnemy(int32_t hp) : totalHp(hp) {}
    // The enemy's own member `m` of this base, as a member of the enemy's
    // class `T`, for its schema.
    template <class T, class M>
    static M T::*Own(M BattleEnemy::*m) {
        return static_cast<M T::*>(m);
    }
    // At creation: the starting points, a full hidden bar.
    void StartHitPoints();
    // The one change the game makes, for buttons and scripts.
    void TakeOneHitPoint() { ChangeHp(-1); }

    // Spells do nothing while this holds (an attack under way).
    virtual bool Shielded() const = 0;
    // The battle's controller, if the enemy can reach it.
    virtual const GameControllerBattle* Controller() const = 0;
    // After the defeat sound, with isGameOverEnemy set.
    virtual void Fall() = 0;
    // Where the hit effect of `spellNumber` is shown; false leaves it where it is.
    virtual bool HitEffectPlace(int32_t spellNumber, glm::vec3& at) const = 0;
};

}  // namespace game
