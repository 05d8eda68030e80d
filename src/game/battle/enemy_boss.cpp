#include "game/battle/enemy_boss.h"

#include <algorithm>

#include "engine/scene/entity.h"
#include "game/battle/boss_attacks.h"
#include "game/battle/game_controller_battle.h"
#include "game/battle/player_projectile.h"
#include "game/core/author_refs.h"
#include "game/core/tags.h"
#include "game/core/effect_pool.h"

namespace game {

void EnemyBoss::Describe(engine::Schema<EnemyBoss>& s) {
    s.Field("totalHp", &EnemyBoss::totalHp);
    s.Field("gameController", &EnemyBoss::gameController);
    s.Field("bossAttacks", &EnemyBoss::bossAttacks);
    s.Field("animator", &EnemyBoss::animator);
    s.Field("hpImageEnemy", &EnemyBoss::hpImageEnemy);
    s.Field("hpImageObject", &EnemyBoss::hpImageObject);
    s.Field("basicHitEffect", &EnemyBoss::basicHitEffect);
    s.Field("fireHitEffect", &EnemyBoss::fireHitEffect);
    s.Field("iceHitEffect", &EnemyBoss::iceHitEffect);
    s.Field("poisonHitEffect", &EnemyBoss::poisonHitEffect);
    s.Field("thunderHitEffect", &EnemyBoss::thunderHitEffect);
    s.Field("hurtAudio", &EnemyBoss::hurtAudio);
    s.Field("gameOverAudio", &EnemyBoss::gameOverAudio);
    // ChangeHp by name takes the one point a spell takes.
    s.Op("ChangeHp", &EnemyBoss::TakeOneHitPoint);
}

void EnemyBoss::OnCreate() {
    startingHp = totalHp;
    if (engine::Image* bar = hpImageEnemy.Get()) bar->SetFillAmount(1.0f);
    Show(hpImageObject, false);
    for (const auto* pool : {&basicHitEffect, &fireHitEffect, &iceHitEffect, &poisonHitEffect, &thunderHitEffect})
        WarmUp(*pool);
}

void EnemyBoss::OnTriggerEnter(engine::Entity& other) {
    if (!other.CompareTag(tags::kPlayerProjectile)) return;
    const BossAttacks* attacks = bossAttacks.Get();
    if ((attacks && attacks->isAttacking) || isGameOverEnemy) return;
    ChangeHp(-1);
    const PlayerProjectile* spell = other.Get<PlayerProjectile>();
    SpawnHitEffect(spell ? spell->projectileNumber : -1);
}

void EnemyBoss::ChangeHp(int32_t changeAmonut) {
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
    if (GameControllerBattle* gc = gameController.Get()) gc->isWinner = true;
    if (BossAttacks* attacks = bossAttacks.Get()) attacks->PlayGameOverAnimation();
}

engine::Routine EnemyBoss::ShowTotalHpEnemy() {
    Show(hpImageObject, true);
    co_await engine::Wait{kHpBarTime};
    Show(hpImageObject, false);
}

void EnemyBoss::SpawnHitEffect(int32_t spellNumber) {
    struct Pool {
        std::vector<engine::EntityRef>* list;
        int32_t* index;
    };
    const Pool pools[5] = {{&basicHitEffect, &currentBasicHitEffect},
                           {&fireHitEffect, &currentFireHitEffect},
                           {&iceHitEffect, &currentIceHitEffect},
                           {&poisonHitEffect, &currentPoisonHitEffect},
                           {&thunderHitEffect, &currentThunderHitEffect}};
    if (spellNumber < 0 || spellNumber > 4) return;
    UseEffect(*pools[spellNumber].list, *pools[spellNumber].index);
}

}  // namespace game
