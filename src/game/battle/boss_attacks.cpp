/*
 * Runs the boss's side of the fight as a looping routine that waits, raises the shield and starts
 * an attack. An attack's opening method sets its state and an animator trigger; the fire walls,
 * the spin hazard and the spells appear when FireGroundAttack, SpinningAttack and FireSpell are
 * called through the ops. Two fields tie this together: the loop sets `isAttacking`, the attack
 * names itself in `running_`, and EndAttack clears both so that the loop may choose again. Defeat
 * takes its own path and reports to the controller once.
 */
#include "game/battle/boss_attacks.h"

#include "engine/platform/random.h"
#include "engine/scene/entity.h"
#include "game/battle/enemy_boss.h"
#include "game/battle/enemy_spell_cast.h"
#include "game/battle/enemy_projectile.h"
#include "game/battle/game_controller_battle.h"
#include "game/core/author_refs.h"
#include "game/core/effect_pool.h"

namespace game {

void BossAttacks::Describe(engine::Schema<BossAttacks>& s) {
    s.Field("animator", &BossAttacks::animator);
    s.Field("gameController", &BossAttacks::gameController);
    s.Field("enemyBoss", &BossAttacks::enemyBoss).Required("the boss's health");
    s.Field("shieldObject", &BossAttacks::shieldObject);
    s.Field("groundSlamEffect", &BossAttacks::groundSlamEffect).Required("a pool of effects");
    s.Field("spinningEffect", &BossAttacks::spinningEffect).Required("a pool of effects");
    s.Field("spellCastEffect", &BossAttacks::spellCastEffect).Required("a pool of effects");
    s.Field("gameOverEffect", &BossAttacks::gameOverEffect);
    s.Field("groundParentObject", &BossAttacks::groundParentObject).Required("fire-wall set 1's parent");
    s.Field("groundFireWallsColliders", &BossAttacks::groundFireWallsColliders);
    s.Field("groundFireWallEffect", &BossAttacks::groundFireWallEffect);
    s.Field("groundParent02Object", &BossAttacks::groundParent02Object).Required("fire-wall set 2's parent");
    s.Field("groundFireWalls02Colliders", &BossAttacks::groundFireWalls02Colliders);
    s.Field("groundFireWall02Effect", &BossAttacks::groundFireWall02Effect);
    s.Field("groundParent03Object", &BossAttacks::groundParent03Object).Required("fire-wall set 3's parent");
    s.Field("groundFireWalls03Colliders", &BossAttacks::groundFireWalls03Colliders);
    s.Field("groundFireWall03Effect", &BossAttacks::groundFireWall03Effect);
    s.Field("improvedSpinningAttack", &BossAttacks::improvedSpinningAttack).Required("the spin hazard");
    s.Field("spinAnimator", &BossAttacks::spinAnimator).Required("the spin hazard's animator");
    s.Field("spellCastAttack", &BossAttacks::spellCastAttack).Required("a pool of the boss's spells");
    s.Field("spellRbCastAttack", &BossAttacks::spellRbCastAttack);
    s.Field("firePos", &BossAttacks::firePos);
    s.Field("projectileSpeed", &BossAttacks::projectileSpeed);
    s.Field("groundStompAudio", &BossAttacks::groundStompAudio);
    s.Field("fireStompAudio", &BossAttacks::fireStompAudio);
    s.Field("spellCastAudio", &BossAttacks::spellCastAudio);

    s.Op("RevivedSoResartAttackLoop", &BossAttacks::RevivedSoResartAttackLoop);
    s.Op("BasicGroundWaveAttack", &BossAttacks::BasicGroundWaveAttack);
    s.Op("ImprovedGroundWaveAttack", &BossAttacks::ImprovedGroundWaveAttack);
    s.Op("FireGroundAttack", &BossAttacks::FireGroundAttack);
    s.Op("SetBasiGroundAttackToFalse", &BossAttacks::SetBasiGroundAttackToFalse);
    s.Op("BasicSpinningAttack", &BossAttacks::BasicSpinningAttack);
    s.Op("ImprovedSpinningAttack", &BossAttacks::ImprovedSpinningAttack);
    s.Op("SpinningAttack", &BossAttacks::SpinningAttack);
    s.Op("ScaleDownSpin", &BossAttacks::ScaleDownSpin);
    s.Op("BasicSpellCastAttack", &BossAttacks::BasicSpellCastAttack);
    s.Op("ImprovedSpellCastAttack", &BossAttacks::ImprovedSpellCastAttack);
    s.Op("FireSpell", &BossAttacks::FireSpell);
    s.Op("SetSpellCastAttackToFalse", &BossAttacks::SetSpellCastAttackToFalse);
    s.Op("SetAttackToFalse", &BossAttacks::SetAttackToFalse);
    s.Op("SpawnGroundSlamEffect", &BossAttacks::SpawnGroundSlamEffect);
    s.Op("SpawnSpinningEffect", &BossAttacks::SpawnSpinningEffect);
    s.Op("SpawnCastinEffect", &BossAttacks::SpawnCastinEffect);
    s.Op("SetBoolImprovedGroundAttack", &BossAttacks::SetBoolImprovedGroundAttack);
    s.Op("SetBoolImprovedSpellCastAttack", &BossAttacks::SetBoolImprovedSpellCastAttack);
    s.Op("PlayGameOverAnimation", &BossAttacks::PlayGameOverAnimation);
    s.Op("PassGameOverToBossScript", &BossAttacks::PassGameOverToBossScript);
}

void BossAttacks::OnCreate() {
    // Taken before any damage, as the full amount ChooseAttack passes to ImprovedAt beside the
    // points left.
    if (const EnemyBoss* boss = enemyBoss.Get()) startingHp = boss->totalHp;
    // Everything the attacks show, brought in once now rather than mid-fight.
    for (const auto* pool : {&groundSlamEffect, &spinningEffect, &spellCastEffect, &spellCastAttack})
        WarmUp(*pool);
    for (const engine::EntityRef& ref : spellCastAttack)
        if (const engine::Entity* shot = ref.Get())
            if (const EnemyProjectile* p = shot->Get<EnemyProjectile>()) WarmUp(p->explosionEffect);
    for (const engine::EntityRef* one : {&gameOverEffect, &groundParentObject, &groundParent02Object,
                                         &groundParent03Object, &improvedSpinningAttack})
        WarmUp(*one);
    StartRoutine(WhichAttackLoop());
}

void BossAttacks::Update() {
    // EndAttack clears only the flag; the shield comes down here, so an attack's ending need not
    // hide it.
    if (!isAttacking) Show(shieldObject, false);
}

// ---------------------------------------------------------------- the loop

engine::Routine BossAttacks::WhichAttackLoop() {
    // Each pass waits a random time before it may attack. If an attack is still under way when the
    // wait ends, the pass does nothing and a new wait is drawn, so attacks started here do not
    // overlap.
    for (;;) {
        const GameControllerBattle* gc = gameController.Get();
        const EnemyBoss* boss = enemyBoss.Get();
        if ((gc && gc->isGameOver) || (boss && boss->isGameOverEnemy)) co_return;
        co_await engine::Wait{Rng().Range(kMinWait, kMaxWait)};
        // Looked up again because the battle may have ended, or the referenced components gone,
        // during the wait.
        gc = gameController.Get();
        boss = enemyBoss.Get();
        if (gc && gc->isGameOver) co_return;
        if ((!boss || !boss->isGameOverEnemy) && !isAttacking) {
            // The shield and the flag go up in the same step: with the flag still false, Update
            // would hide the shield again.
            Show(shieldObject, true);
            isAttacking = true;
            ChooseAttack();
        }
    }
}

// The loop returns for good once it sees the battle over, so a revived hero needs a new one.
// Nothing here stops an older loop, so call this only after that one has returned.
void BossAttacks::RevivedSoResartAttackLoop() { StartRoutine(WhichAttackLoop()); }

void BossAttacks::ChooseAttack() {
    const EnemyBoss* boss = enemyBoss.Get();
    const bool improved = boss && ImprovedAt(boss->totalHp, startingHp);
    // Redrawn until it differs from the last attack: after a spin, only the ground wave or the
    // spell cast can follow. The number is remembered whether the attack is basic or improved, so
    // an improved spin cannot follow a basic one either.
    int32_t attack = Rng().Range(0, 3);
    while (attack == previousAttackNumber) attack = Rng().Range(0, 3);
    previousAttackNumber = attack;
    switch (attack) {
        case kGroundWave:
            if (improved) {
                // The counters and the flag must be set before the call below, which returns at
                // once without the flag and takes a count of 0 as the first jump.
                currentGroundParentNumber = 0;
                currentAmountOfGroundAttacks = 0;
                isImprovedGroundAttack = true;
                ImprovedGroundWaveAttack();
            } else {
                BasicGroundWaveAttack();
            }
            break;
        case kSpinning:
            if (improved)
                ImprovedSpinningAttack();
            else
                BasicSpinningAttack();
            break;
        default:
            if (improved) {
                isImprovedSpellCastAttack = true;
                currentAmountOfSpellCast = 0;
                ImprovedSpellCastAttack();
            } else {
                BasicSpellCastAttack();
            }
            break;
    }
}

// ---------------------------------------------------------------- ground wave

void BossAttacks::EndAttack(int32_t which) {
    // Only the attack that is running may end itself. A late report from an earlier ground wave,
    // arriving during a spin, is ignored and leaves the shield up; a second report of the same
    // ending finds -1 and does nothing.
    if (running_ != which) return;
    running_ = -1;
    isAttacking = false;
}

void BossAttacks::BasicGroundWaveAttack() {
    running_ = kGroundWave;
    if (engine::Animator* a = animator.Get()) a->SetTrigger("Jump");
    currentGroundParentNumber = 0;
}

// Steps the improved wave on by one jump per call. Calls with counts 0, 1 and 2 order three jumps,
// the first at once and the others after kImprovedJumpWait, and leave the count at 3; the fourth
// call clears the flag, and later ones do nothing.
void BossAttacks::ImprovedGroundWaveAttack() {
    if (!isImprovedGroundAttack) return;
    const int32_t n = currentAmountOfGroundAttacks;
    if (n <= 2) {
        currentAmountOfGroundAttacks = n + 1;
        if (n == 0) {
            running_ = kGroundWave;
            if (engine::Animator* a = animator.Get()) a->SetTrigger("Jump");
        } else {
            StartRoutine(WaitForNextGroundImproveAttack());
        }
    } else {
        isImprovedGroundAttack = false;
    }
}

engine::Routine BossAttacks::WaitForNextGroundImproveAttack() {
    co_await engine::Wait{kImprovedJumpWait};
    if (engine::Animator* a = animator.Get()) a->SetTrigger("Jump");
}

// Raises one fire-wall set and cuts two gaps in it. currentGroundParentNumber chooses the set and
// moves on at the end, so the three jumps of an improved wave raise sets 1, 2 and 3; after that, a
// further call plays the stomp and raises nothing.
void BossAttacks::FireGroundAttack() {
    Play(groundStompAudio);
    engine::EntityRef* parent = nullptr;
    std::vector<engine::EntityRef>* segments = nullptr;
    std::vector<engine::EntityRef>* effects = nullptr;
    switch (currentGroundParentNumber) {
        case 0: parent = &groundParentObject, segments = &groundFireWallsColliders, effects = &groundFireWallEffect; break;
        case 1: parent = &groundParent02Object, segments = &groundFireWalls02Colliders, effects = &groundFireWall02Effect; break;
        case 2: parent = &groundParent03Object, segments = &groundFireWalls03Colliders, effects = &groundFireWall03Effect; break;
        default: return;
    }
    // A set still sweeping from its last raise starts again from its place.
    if (engine::Entity* p = parent->Get()) ShowFromStart(*p);
    // Everything is shown first because the set's last raise left its two gap segments hidden;
    // without this, old gaps would add to the new ones.
    for (size_t i = 0; i < segments->size(); ++i) {
        Show((*segments)[i], true);
        if (i < effects->size()) Show((*effects)[i], true);
    }
    // Two different gaps among the first seven segments, or among as many as
    // the set has (a set of fewer than two has no gap to give).
    const int32_t range = std::min<int32_t>(kGapRange, static_cast<int32_t>(segments->size()));
    if (range >= 2) {
        // With 7 segments, draws of 2 and 2 repeat the first until it differs, say 5, and segments
        // 2 and 5 open. The range of at least 2 is what lets the redraw end.
        int32_t g1 = Rng().Range(0, range);
        const int32_t g2 = Rng().Range(0, range);
        while (g1 == g2) g1 = Rng().Range(0, range);
        for (int32_t g : {g1, g2}) {
            Show((*segments)[size_t(g)], false);
            if (size_t(g) < effects->size()) Show((*effects)[size_t(g)], false);
        }
        lastGaps_[0] = g1;
        lastGaps_[1] = g2;
    }
    currentGroundParentNumber += 1;
}

void BossAttacks::SetBasiGroundAttackToFalse() {
    // A basic wave ends at the first report. An improved one ignores reports until its count is 3,
    // when the third jump has been ordered, so the shield stays up between jumps.
    if (!isImprovedGroundAttack || currentAmountOfGroundAttacks > 2) EndAttack(kGroundWave);
}

// ---------------------------------------------------------------- spin

void BossAttacks::BasicSpinningAttack() {
    running_ = kSpinning;
    // Set in both spin methods, since the routine reads it later to choose the spin's length and
    // would otherwise use the previous spin's value.
    improvedSpinningBool = false;
    if (engine::Animator* a = animator.Get()) a->SetTrigger("Smash Attack");
}

void BossAttacks::ImprovedSpinningAttack() {
    running_ = kSpinning;
    improvedSpinningBool = true;
    if (engine::Animator* a = animator.Get()) a->SetTrigger("Smash Attack");
}

void BossAttacks::SpinningAttack() {
    Play(fireStompAudio);
    StartRoutine(DisalbeImprovedSpinningAttacks());
}

// Carries the hazard through its whole life: restarted, left spinning for the basic or improved
// time, told to shrink, then hidden after kShrinkTime so that the shrinking can play. It ends the
// attack itself, so the boss stays shielded until the hazard is gone.
engine::Routine BossAttacks::DisalbeImprovedSpinningAttacks() {
    if (engine::Entity* spin = improvedSpinningAttack.Get()) ShowFromStart(*spin);
    co_await engine::Wait{improvedSpinningBool ? kImprovedSpinTime : kSpinTime};
    ScaleDownSpin();
    co_await engine::Wait{kShrinkTime};
    Show(improvedSpinningAttack, false);
    EndAttack(kSpinning);
}

void BossAttacks::ScaleDownSpin() {
    if (engine::Animator* a = spinAnimator.Get()) a->SetTrigger("stopSpin");
}

// ---------------------------------------------------------------- spell cast

void BossAttacks::BasicSpellCastAttack() {
    running_ = kSpellCast;
    if (engine::Animator* a = animator.Get()) a->SetTrigger("Stab Attack");
}

// Works like the improved ground wave but without a wait between steps: counts 0 to 4 order five
// stabs, one per call, and the sixth call clears the flag.
void BossAttacks::ImprovedSpellCastAttack() {
    if (!isImprovedSpellCastAttack) return;
    const int32_t n = currentAmountOfSpellCast;
    if (n <= 4) {
        if (n == 0) running_ = kSpellCast;
        currentAmountOfSpellCast = n + 1;
        if (engine::Animator* a = animator.Get()) a->SetTrigger("Stab Attack");
    } else {
        isImprovedSpellCastAttack = false;
    }
}

void BossAttacks::FireSpell() {
    CastEnemySpell(GetEntity(), spellCastAttack, spellRbCastAttack, currentSpellCastAttack, firePos, projectileSpeed,
                   spellCastAudio);
}

void BossAttacks::SetSpellCastAttackToFalse() {
    // An improved cast ends only once its count is 5, with the fifth stab ordered; at a count of 3
    // the report is ignored.
    if (!isImprovedSpellCastAttack || currentAmountOfSpellCast > 4) EndAttack(kSpellCast);
}

// ---------------------------------------------------------------- effects and death

void BossAttacks::SpawnGroundSlamEffect() { UseEffect(groundSlamEffect, currentGroundSlamEffect); }
void BossAttacks::SpawnSpinningEffect() { UseEffect(spinningEffect, currentSpinningEffect); }
void BossAttacks::SpawnCastinEffect() { UseEffect(spellCastEffect, currentSpellCastEffect); }

// Starts the death clip and its deadline together, so the end of the battle does not hang on the
// clip alone.
void BossAttacks::PlayGameOverAnimation() {
    Show(gameOverEffect, true);
    if (engine::Animator* a = animator.Get()) a->SetTrigger("Die");
    StartRoutine(ReportDeathAtTheLatest());
}

engine::Routine BossAttacks::ReportDeathAtTheLatest() {
    co_await engine::Wait{kDeathReportDeadline};
    // If the clip reported in time, the flag is already set and the deadline passes without a log
    // line.
    if (!deathReported_) {
        Log().Write("BossAttacks: the death clip did not report; the battle ends without it");
        PassGameOverToBossScript();
    }
}

void BossAttacks::PassGameOverToBossScript() {
    // The clip and the deadline both report; the battle ends once.
    if (deathReported_) return;
    // Set before the call, so a report that came back in from GameOver would stop at the check
    // above.
    deathReported_ = true;
    if (GameControllerBattle* gc = gameController.Get()) gc->GameOver();
}

}  // namespace game
