/*
 * Fills in what BattleEnemy leaves open for the boss: its author data, its shield, its controller
 * and what its last hit point sets off. No state is kept here. The shield is read from BossAttacks
 * and the win is written to GameControllerBattle, so both references decide how a fight runs.
 */
#include "game/battle/enemy_boss.h"

#include "game/battle/boss_attacks.h"
#include "game/battle/game_controller_battle.h"
#include "game/core/effect_pool.h"

namespace game {

void EnemyBoss::Describe(engine::Schema<EnemyBoss>& s) {
    s.Field("totalHp", Own<EnemyBoss>(&BattleEnemy::totalHp)).AtLeast(1, "a boss without health is beaten at once");
    s.Field("gameController", &EnemyBoss::gameController);
    s.Field("bossAttacks", &EnemyBoss::bossAttacks);
    s.Field("animator", Own<EnemyBoss>(&BattleEnemy::animator));
    s.Field("hpImageEnemy", Own<EnemyBoss>(&BattleEnemy::hpImageEnemy));
    s.Field("hpImageObject", Own<EnemyBoss>(&BattleEnemy::hpImageObject));
    s.Field("basicHitEffect", Own<EnemyBoss>(&BattleEnemy::basicHitEffect)).Required("a pool of hit effects");
    s.Field("fireHitEffect", Own<EnemyBoss>(&BattleEnemy::fireHitEffect)).Required("a pool of hit effects");
    s.Field("iceHitEffect", Own<EnemyBoss>(&BattleEnemy::iceHitEffect)).Required("a pool of hit effects");
    s.Field("poisonHitEffect", Own<EnemyBoss>(&BattleEnemy::poisonHitEffect)).Required("a pool of hit effects");
    s.Field("thunderHitEffect", Own<EnemyBoss>(&BattleEnemy::thunderHitEffect)).Required("a pool of hit effects");
    s.Field("hurtAudio", Own<EnemyBoss>(&BattleEnemy::hurtAudio));
    s.Field("gameOverAudio", Own<EnemyBoss>(&BattleEnemy::gameOverAudio));
    // ChangeHp by name takes the one point a spell takes.
    s.Op("ChangeHp", static_cast<void (EnemyBoss::*)()>(&EnemyBoss::TakeOneHitPoint));
}

void EnemyBoss::OnCreate() {
    StartHitPoints();
    for (const auto* pool : {&basicHitEffect, &fireHitEffect, &iceHitEffect, &poisonHitEffect, &thunderHitEffect})
        WarmUp(*pool);
}

// Reads the attack loop's own flag at each call, so the shield drops as soon as SetAttackToFalse
// clears it. With bossAttacks unset the boss counts as unshielded all the time.
bool EnemyBoss::Shielded() const {
    const BossAttacks* attacks = bossAttacks.Get();
    return attacks && attacks->isAttacking;
}

const GameControllerBattle* EnemyBoss::Controller() const { return gameController.Get(); }

// isWinner goes first because GameOver reads it to choose the outcome: a GameOver that arrives
// while the death clip still plays already counts as a win. The flag alone does not end the
// battle.
void EnemyBoss::Fall() {
    if (GameControllerBattle* gc = gameController.Get()) gc->isWinner = true;
    if (BossAttacks* attacks = bossAttacks.Get()) attacks->PlayGameOverAnimation();
}

}  // namespace game
