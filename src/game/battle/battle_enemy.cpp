/*
 * Takes a hero spell's touch through to the lost hit point, the bar, the sounds and the pooled hit
 * effect. OnTriggerEnter holds the guards; ChangeHp behind it has none, so a direct call counts
 * even while the enemy is shielded. StartHitPoints has to run before the first change, because the
 * bar's share is measured against startingHp.
 */
#include "game/battle/battle_enemy.h"

#include <algorithm>

#include "engine/scene/entity.h"
#include "game/battle/game_controller_battle.h"
#include "game/battle/player_projectile.h"
#include "game/core/author_refs.h"
#include "game/core/effect_pool.h"
#include "game/core/tags.h"

namespace game {

void BattleEnemy::StartHitPoints() {
    startingHp = totalHp;
    if (engine::Image* bar = hpImageEnemy.Get()) bar->SetFillAmount(1.0f);
    Show(hpImageObject, false);
}

void BattleEnemy::OnTriggerEnter(engine::Entity& other) {
    if (!other.CompareTag(tags::kPlayerProjectile) || Shielded() || isGameOverEnemy) return;
    if (const GameControllerBattle* gc = Controller(); gc != nullptr && gc->isGameOver) return;
    ChangeHp(-1);
    // A tagged entity without the component gives -1, which SpawnHitEffect turns away: the point
    // is still lost, but no effect shows.
    const PlayerProjectile* spell = other.Get<PlayerProjectile>();
    SpawnHitEffect(spell ? spell->projectileNumber : -1);
}

void BattleEnemy::ChangeHp(int32_t changeAmonut) {
    // Summed in 64 bits and clamped, so an extreme change cannot overflow. With 10 starting
    // points, a change from 8 to 7 fills the bar to 0.7.
    totalHp = static_cast<int32_t>(std::clamp<int64_t>(int64_t(totalHp) + changeAmonut, INT32_MIN, INT32_MAX));
    if (engine::Image* bar = hpImageEnemy.Get())
        bar->SetFillAmount(startingHp != 0 ? float(totalHp) / float(startingHp) : 0.0f);
    if (totalHp > 0) {
        if (engine::Animator* a = animator.Get()) a->SetTrigger("Take Damage");
        Play(hurtAudio);
        StartRoutine(ShowTotalHpEnemy());
        return;
    }
    Play(gameOverAudio);
    isGameOverEnemy = true;
    Fall();
}

engine::Routine BattleEnemy::ShowTotalHpEnemy() {
    Show(hpImageObject, true);
    co_await engine::Wait{kHpBarTime};
    Show(hpImageObject, false);
}

void BattleEnemy::SpawnHitEffect(int32_t spellNumber) {
    struct Pool {
        std::vector<engine::EntityRef>* list;
        int32_t* index;
    };
    const Pool pools[5] = {{&basicHitEffect, &currentBasicHitEffect},
                           {&fireHitEffect, &currentFireHitEffect},
                           {&iceHitEffect, &currentIceHitEffect},
                           {&poisonHitEffect, &currentPoisonHitEffect},
                           {&thunderHitEffect, &currentThunderHitEffect}};
    // The number is the index into `pools`, so 3 takes from the poison pool.
    if (spellNumber < 0 || spellNumber > 4) return;
    glm::vec3 at;
    if (HitEffectPlace(spellNumber, at))
        UseEffectAt(*pools[spellNumber].list, *pools[spellNumber].index, at);
    else
        UseEffect(*pools[spellNumber].list, *pools[spellNumber].index);
}

}  // namespace game
