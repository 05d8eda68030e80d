// The boss: the attack loop's timing and choice, the two forms of each attack
// with the calls its clips make, the fire walls' gaps, the shield, hits and
// the death that ends the battle.
#include <map>
#include <set>

#include "battle_fixture.h"

namespace {

using battlefx::Battle;
using battlefx::Layout;

// The attack chosen by the loop ends at once, as its clip's last event would.
void EndAttack(Battle& b) { b.Attacks().SetAttackToFalse(); }

// Each seed records 25 choices: the first, then 24 more, with every attack ended by hand so that
// the run passes mostly through the waits between attacks. The change of form and the revive fall
// inside the sequence because the last attack number has to survive both.
TEST(AttackLoop, FirstAttackFourToFiveSecondsInAndNeverTheSameTwice) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Battle b(seed);
        // The revive further down needs a rewarded video ready; without one, the press leaves the
        // hero down.
        b.ads.SetRewarded(engine::ScriptedAdNetwork::RewardedMode::Ready);
        b.Load(Layout{.bossHp = 15});
        const double start = b.Now();
        while (!b.Attacks().isAttacking && b.Now() - start < 6.0) b.Frames(1);
        const double first = b.Now() - start;
        EXPECT_GE(first, 4.0 - 1e-6);
        // Time advances in frames of 1/60 s, so an attack due at exactly 5 s may be seen one frame
        // later.
        EXPECT_LE(first, 5.0 + 1.0 / 60.0);
        EXPECT_TRUE(b.Shown("BossShield"));
        std::vector<int32_t> chosen{b.Attacks().previousAttackNumber};
        for (int i = 0; i < 24; ++i) {
            EndAttack(b);
            // 7 is 15 / 2 in integers, the highest health at which the improved form applies.
            if (i == 8) b.Boss().totalHp = 7;  // the change of form
            if (i == 16) {                     // a death and a revive
                b.Move().totalHp = 1;
                b.Move().DecreaseHpPlayer();
                // The revive offer opens a little over 2 s after the death, and the button is of
                // no use before that.
                b.Seconds(2.3);
                b.Gc().RevivePressButton();
                ASSERT_TRUE(b.Hero().ActiveSelf());
            }
            // A new choice shows as a changed number or as a running attack. Waiting for either
            // lets a repeated attack be recorded and fail the comparison below. If the loop stops,
            // the 12 s limit ends the wait and the old number is recorded again, which fails there
            // too.
            const int32_t before = b.Attacks().previousAttackNumber;
            const double from = b.Now();
            while (b.Attacks().previousAttackNumber == before && b.Now() - from < 12.0 && !b.Attacks().isAttacking)
                b.Frames(1);
            while (!b.Attacks().isAttacking && b.Now() - from < 12.0) b.Frames(1);
            chosen.push_back(b.Attacks().previousAttackNumber);
        }
        for (size_t i = 1; i < chosen.size(); ++i) EXPECT_NE(chosen[i], chosen[i - 1]) << "choice " << i;
        // Differing neighbours alone would allow two attacks to alternate, so all three must turn
        // up as well.
        EXPECT_EQ(std::set<int32_t>(chosen.begin(), chosen.end()).size(), 3u);
    }
}

// An attack ends only by its own end; a report left over from another attack
// ends nothing, so the loop chooses nothing until the running attack is over.
TEST(AttackLoop, AReportOfAnotherAttackEndsNothing) {
    // Running is the attack in progress and Stale is the late report sent into it. Each case pairs
    // a report with an attack of another kind.
    enum Running { kGround, kSpin, kCast };
    enum Stale { kWallReport, kSpellContact, kStabEnd };
    struct Case {
        const char* name;
        Running running;
        Stale stale;
    };
    const Case cases[] = {
        {"an earlier cast's spell lands while the spin hazard is out", kSpin, kSpellContact},
        {"an earlier wave's wall reports while the spin hazard is out", kSpin, kWallReport},
        {"an earlier cast's spell lands during a ground wave", kGround, kSpellContact},
        {"a stab's end during a ground wave", kGround, kStabEnd},
        {"an earlier wave's wall reports during a spell cast", kCast, kWallReport},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Battle b;
        b.Load(Layout{});
        game::BossAttacks& a = b.Attacks();
        // A spell of an earlier cast still in the air.
        a.FireSpell();
        // The attack methods are called directly instead of through the loop, so the test raises
        // this flag itself.
        a.isAttacking = true;
        switch (c.running) {
            case kGround: a.BasicGroundWaveAttack(); break;
            case kSpin:
                a.BasicSpinningAttack();
                a.SpinningAttack();  // the smash clip's event
                break;
            case kCast:
                a.isImprovedSpellCastAttack = true;
                a.currentAmountOfSpellCast = 0;
                a.ImprovedSpellCastAttack();
                // With all five stabs ordered, a cast's own end would be accepted. That makes this
                // the state in which a wall's report must still be told apart from it.
                a.currentAmountOfSpellCast = 5;  // the last stab is ordered
                break;
        }
        // Kept for comparison, since a stale report could change which attack counts as running
        // and still leave isAttacking set.
        const int32_t running = a.RunningAttack();
        switch (c.stale) {
            case kWallReport: b.Named("FireWall1").Get<game::GroundAttack>()->SetAttackingToFalseFire(); break;
            // BossSpell0 is the pool entry fired before the running attack began; the Untagged
            // contact stands for anything but the hero.
            case kSpellContact: b.Touch(b.Named("BossSpell0"), "Untagged"); break;
            case kStabEnd: a.SetSpellCastAttackToFalse(); break;
        }
        EXPECT_TRUE(a.isAttacking);
        EXPECT_EQ(a.RunningAttack(), running);
        if (c.running == kSpin) {
            // Nothing is chosen while the hazard is out; it goes in 15 s after
            // the smash and the next choice comes after that.
            const size_t before = b.Trace({"\"anim\"", "\"entity\":\"Boss\""}).size();
            // 14.9 s and then 0.2 s more put the two checks on either side of the 15 s end of the
            // basic spin.
            b.Seconds(14.9);
            EXPECT_TRUE(b.Shown("SpinHazard"));
            // Ground wave, spin and cast each open with an animation on the boss, so an unchanged
            // count means that no new attack was chosen.
            EXPECT_EQ(b.Trace({"\"anim\"", "\"entity\":\"Boss\""}).size(), before) << "no attack while the spin is out";
            b.Seconds(0.2);
            EXPECT_FALSE(b.Shown("SpinHazard"));
            EXPECT_FALSE(a.isAttacking) << "the spin's own end";
        }
    }
}

// The threshold is checked twice, first through ImprovedAt alone and then through the flags the
// loop sets when it makes a choice with the same health.
TEST(AttackLoop, ImprovedFormFromHalfTheStartByIntegerDivision) {
    struct Case {
        int32_t start, now;
        bool improved;
    };
    // The half is rounded down: 15 / 2 is 7, so 8 is still basic and 7 is improved. With a start
    // of 1 the half is 0, so a living boss stays basic; with a start of 2, one point left is
    // enough.
    const Case cases[] = {{15, 8, false}, {15, 7, true}, {10, 5, true}, {10, 6, false}, {1, 1, false}, {2, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.now) + " of " + std::to_string(c.start));
        EXPECT_EQ(game::BossAttacks::ImprovedAt(c.now, c.start), c.improved);
        // The loop's choice sets the improved flags only in the improved form.
        for (uint64_t seed = 1; seed < 40; ++seed) {
            Battle b(seed);
            b.Load(Layout{.bossHp = c.start});
            b.Boss().totalHp = c.now;
            // Just past the 5 s upper limit of the first wait, so an attack is running whatever
            // the seed.
            b.Seconds(5.05);
            ASSERT_TRUE(b.Attacks().isAttacking);
            const int32_t attack = b.Attacks().previousAttackNumber;
            // No improved flag is read for the spin, so another seed is tried until the loop picks
            // a ground wave or a cast. That one choice settles the case.
            if (attack == game::BossAttacks::kSpinning) continue;
            const bool flag = attack == game::BossAttacks::kGroundWave ? b.Attacks().isImprovedGroundAttack
                                                                        : b.Attacks().isImprovedSpellCastAttack;
            EXPECT_EQ(flag, c.improved) << "attack " << attack;
            break;
        }
    }
}

// One seeded battle raises the same wall 300 times and counts how often each segment is left out,
// which shows both the number of gaps and where they can fall.
TEST(FireWall, TwoDifferentGapsAmongTheFirstSeven) {
    Battle b(7);
    b.Load(Layout{});
    std::map<int, int> gaps;
    for (int raise = 0; raise < 300; ++raise) {
        // Each raise moves on to the next set, so the number goes back to 0 to bring up FireWall1
        // every time.
        b.Attacks().currentGroundParentNumber = 0;
        b.Attacks().FireGroundAttack();
        ASSERT_TRUE(b.Shown("FireWall1"));
        int hidden = 0;
        for (int i = 0; i < 8; ++i) {
            const bool seg = b.Shown("Wall1Seg" + std::to_string(i));
            // A segment and its effect must be hidden together, or the hero would see fire in a
            // gap or a gap that burns.
            EXPECT_EQ(seg, b.Shown("Wall1Fx" + std::to_string(i)));
            if (!seg) {
                ++hidden;
                ++gaps[i];
            }
        }
        // If both picks fell on the same segment, just one would be hidden, so a count of two
        // proves that they differ.
        ASSERT_EQ(hidden, 2) << "raise " << raise;
    }
    EXPECT_EQ(gaps.count(7), 0u) << "the eighth segment is never a gap";
    EXPECT_EQ(gaps.size(), 7u) << "every one of the first seven is";
    // The set number moves on; a fourth raise plays the stomp and raises nothing.
    b.Attacks().currentGroundParentNumber = 3;
    // The last raise left this wall showing; it is hidden so that a further raise would be
    // noticed.
    b.Named("FireWall1").SetActive(false);
    b.Attacks().FireGroundAttack();
    EXPECT_FALSE(b.Shown("FireWall1"));
    EXPECT_EQ(b.Attacks().currentGroundParentNumber, 3);
}

// The clip events and the wall's report are called by hand in the order the clips would make them,
// so no time has to pass.
TEST(GroundWave, BasicRaisesSetOneAndEndsAtItsReport) {
    Battle b;
    b.Load(Layout{});
    b.Attacks().isAttacking = true;
    b.Attacks().BasicGroundWaveAttack();
    EXPECT_EQ(b.Trace({"\"anim\"", "\"Jump\""}).size(), 1u);
    // The jump clip's events, then the wall's own.
    b.Attacks().FireGroundAttack();
    // The jump clip makes this call in both forms. With the improved flag unset it must not lead
    // to a second wall.
    b.Attacks().ImprovedGroundWaveAttack();
    EXPECT_TRUE(b.Shown("FireWall1"));
    EXPECT_FALSE(b.Shown("FireWall2"));
    // Ending the attack and hiding the wall are two separate calls, and both are needed before the
    // checks below hold.
    b.Named("FireWall1").Get<game::GroundAttack>()->SetAttackingToFalseFire();
    b.Named("FireWall1").Get<game::GroundAttack>()->HideFireWall();
    EXPECT_FALSE(b.Attacks().isAttacking);
    EXPECT_FALSE(b.Shown("FireWall1"));
}

// ImprovedGroundWaveAttack runs four times, once from the test and once in each jump's events. The
// first call orders a jump at once, the second and third order one 1.5 s later, and the fourth
// clears the flag.
TEST(GroundWave, ImprovedRaisesSetsOneTwoThreeOneAndAHalfSecondsApart) {
    Battle b;
    b.Load(Layout{});
    game::BossAttacks& a = b.Attacks();
    a.isAttacking = true;
    a.currentGroundParentNumber = 0;
    a.currentAmountOfGroundAttacks = 0;
    a.isImprovedGroundAttack = true;
    a.ImprovedGroundWaveAttack();
    auto jumps = [&b] { return b.Trace({"\"anim\"", "\"Jump\""}).size(); };
    EXPECT_EQ(jumps(), 1u) << "the first jump at once";
    for (int wall = 1; wall <= 3; ++wall) {
        SCOPED_TRACE("wall " + std::to_string(wall));
        a.FireGroundAttack();  // the jump clip's events
        a.ImprovedGroundWaveAttack();
        EXPECT_TRUE(b.Shown("FireWall" + std::to_string(wall)));
        // Only a wall that reports after the third jump was ordered (in the
        // second jump's events) ends the attack.
        b.Named("FireWall" + std::to_string(wall)).Get<game::GroundAttack>()->SetAttackingToFalseFire();
        // Wall 1 reports when two jumps have been ordered, so the attack goes on. Wall 2 reports
        // after the third order and ends it, although the third wall is still to come; by wall 3
        // the flag is already down.
        EXPECT_EQ(a.isAttacking, wall == 1);
        if (wall < 3) {
            // 1.45 s is just short of the 1.5 s delay and the next 0.1 s passes it, so the jump
            // count is read on both sides.
            b.Seconds(1.45);
            EXPECT_EQ(jumps(), size_t(wall));
            b.Seconds(0.1);
            EXPECT_EQ(jumps(), size_t(wall + 1));
        }
    }
    EXPECT_FALSE(a.isImprovedGroundAttack) << "the fourth call clears the form";
}

// The form is picked by the first call, while the clip's event is the same for both. The hazard
// then stays out for 12 + 3 = 15 s in the basic form and 17 + 3 = 20 s in the improved one.
TEST(Spin, FifteenOrTwentySecondsWithStopSpinThreeBeforeTheEnd) {
    for (bool improved : {false, true}) {
        SCOPED_TRACE(improved ? "improved" : "basic");
        Battle b;
        b.Load(Layout{});
        game::BossAttacks& a = b.Attacks();
        a.isAttacking = true;
        improved ? a.ImprovedSpinningAttack() : a.BasicSpinningAttack();
        EXPECT_EQ(b.Trace({"\"anim\"", "Smash Attack"}).size(), 1u);
        a.SpinningAttack();  // the smash clip's event
        EXPECT_TRUE(b.Shown("SpinHazard"));
        EXPECT_TRUE(b.Playing("FireStomp"));
        const double spin = improved ? 17.0 : 12.0;
        b.Seconds(spin - 0.05);
        EXPECT_EQ(b.Trace({"\"anim\"", "stopSpin"}).size(), 0u);
        b.Seconds(0.1);
        EXPECT_EQ(b.Trace({"\"anim\"", "stopSpin"}).size(), 1u);
        // For the basic form the four checks fall at 11.95, 12.05, 14.9 and 15 s after the smash
        // event.
        b.Seconds(2.85);
        EXPECT_TRUE(a.isAttacking);
        EXPECT_TRUE(b.Shown("SpinHazard"));
        b.Seconds(0.1);
        EXPECT_FALSE(a.isAttacking);
        EXPECT_FALSE(b.Shown("SpinHazard"));
    }
}

// The loop plays the part of the stab clip: as long as more stabs have been ordered than played,
// it makes the three calls of one pass. In the improved form the middle call orders the next stab.
TEST(SpellCast, BasicFiresOneImprovedFiresFive) {
    for (bool improved : {false, true}) {
        SCOPED_TRACE(improved ? "improved" : "basic");
        Battle b;
        b.Load(Layout{});
        game::BossAttacks& a = b.Attacks();
        a.isAttacking = true;
        if (improved) {
            a.isImprovedSpellCastAttack = true;
            a.currentAmountOfSpellCast = 0;
            a.ImprovedSpellCastAttack();
        } else {
            a.BasicSpellCastAttack();
        }
        int stabs = 0;
        // The state machine takes one stab trigger per pass of the clip.
        while (b.Trace({"\"anim\"", "Stab Attack"}).size() > size_t(stabs) && stabs < 10) {
            ++stabs;
            a.FireSpell();
            a.ImprovedSpellCastAttack();
            a.SetSpellCastAttackToFalse();
            // The attack ends once the last stab is ordered (the fifth in the improved form).
            EXPECT_EQ(a.isAttacking, stabs < (improved ? 4 : 1)) << "stab " << stabs;
        }
        // The first stab is ordered before the loop, so after four passes all five are ordered and
        // the attack is over, yet the fifth still plays and fires.
        EXPECT_EQ(stabs, improved ? 5 : 1);
        EXPECT_EQ(b.Trace({"\"sound\"", "BossCast", "play"}).size(), size_t(stabs));
        EXPECT_FALSE(a.isImprovedSpellCastAttack);
        // Pool of three: the fifth stab used entries 0, 1, 2, 0, 1.
        EXPECT_EQ(a.currentSpellCastAttack, stabs % 3);
    }
}

// Whatever the spell touches, it disappears and ends the cast; damage, explosion and sound come
// just from touching the hero.
TEST(SpellCast, ProjectileContacts) {
    struct Case {
        const char* tag;
        bool hurts;
    };
    for (const Case& c : {Case{"Untagged", false}, Case{"Player", true}}) {
        SCOPED_TRACE(c.tag);
        Battle b;
        b.Load(Layout{});
        game::BossAttacks& a = b.Attacks();
        a.isAttacking = true;
        a.BasicSpellCastAttack();
        a.FireSpell();
        engine::Entity& shot = b.Named("BossSpell0");
        ASSERT_TRUE(shot.ActiveSelf());
        b.Move().canTakeDamage = false;  // the hero's own shield changes nothing
        b.Touch(shot, c.tag);
        EXPECT_FALSE(shot.ActiveSelf());
        EXPECT_FALSE(a.isAttacking) << "any contact ends a basic cast";
        // The hero starts with 3 points, and one contact takes one.
        EXPECT_EQ(b.Move().totalHp, c.hurts ? 2 : 3);
        EXPECT_EQ(b.Shown("BossSpellBoom0"), c.hurts);
        EXPECT_EQ(b.Playing("BossSpellBoomSound0"), c.hurts);
    }
}

// The number passed with the touch selects the hit effect: 1 shows the fire effects, taken in turn
// from a pool of three, and 9 shows none but still costs a point.
TEST(BossHits, OnePointBetweenAttacksWithTheSpellsHitEffect) {
    Battle b;
    b.Load(Layout{.bossHp = 10});
    b.Frames(1);
    b.Attacks().isAttacking = true;
    b.Touch(b.Named("Boss"), "PlayerProjectile", 1);
    EXPECT_EQ(b.Boss().totalHp, 10) << "shielded while attacking";
    EXPECT_FALSE(b.Shown("BossHpBar"));
    EXPECT_FALSE(b.Shown("BossFireHit0"));
    b.Attacks().isAttacking = false;
    const char* fire[4] = {"BossFireHit0", "BossFireHit1", "BossFireHit2", "BossFireHit0"};
    for (int hit = 0; hit < 4; ++hit) {
        // The fourth hit reuses BossFireHit0, which the first hit left showing, so it is hidden to
        // prove that the hit brings it back.
        b.Named(fire[hit]).SetActive(false);
        b.Touch(b.Named("Boss"), "PlayerProjectile", 1);
        EXPECT_TRUE(b.Shown(fire[hit])) << "hit " << hit;
    }
    b.Touch(b.Named("Boss"), "PlayerProjectile", 9);  // no hit effect, still a point
    // Four fire hits and the one without an effect take 10 down to 5, which fills the bar to 5 /
    // 10 = 0.5. The shielded hit counts for nothing, neither here nor among the Take Damage
    // animations.
    EXPECT_EQ(b.Boss().totalHp, 5);
    EXPECT_FLOAT_EQ(b.Named("BossHpBar").Get<engine::Image>()->FillAmount(), 0.5f);
    EXPECT_TRUE(b.Shown("BossHpBar"));
    EXPECT_EQ(b.Trace({"\"anim\"", "Take Damage"}).size(), 5u);
    // The bar hides about 2 s after the last hit.
    b.Seconds(2.05);
    EXPECT_FALSE(b.Shown("BossHpBar"));
    b.Touch(b.Named("Boss"), "Spikes");
    EXPECT_EQ(b.Boss().totalHp, 5) << "only hero spells count";
}

// The killing hit settles the winner at once, but the battle ends later: when the death clip
// reports, or about 6 s after the hit if it stays silent.
TEST(BossHits, TheKillingHitPlaysTheDeathAndItsEndWins) {
    struct Case {
        const char* name;
        bool clipReports;
        double winAfter;
    };
    for (const Case& c : {Case{"death clip reports", true, 2.0}, Case{"death clip silent", false, 6.0}}) {
        SCOPED_TRACE(c.name);
        Battle b;
        b.Load(Layout{.bossHp = 1});
        b.Frames(1);
        b.Touch(b.Named("Boss"), "PlayerProjectile", 0);
        EXPECT_TRUE(b.Boss().isGameOverEnemy);
        EXPECT_TRUE(b.Gc().isWinner);
        EXPECT_TRUE(b.Playing("BossDeath"));
        EXPECT_TRUE(b.Shown("BossDeathEffect"));
        EXPECT_FALSE(b.Shown("BossHpBar"));
        EXPECT_EQ(b.Trace({"\"anim\"", "Take Damage"}).size(), 0u);
        EXPECT_EQ(b.Trace({"\"anim\"", "\"Die\""}).size(), 1u);
        b.Touch(b.Named("Boss"), "PlayerProjectile", 0);
        EXPECT_EQ(b.Boss().totalHp, 0) << "no hit after the defeat";
        EXPECT_FALSE(b.Gc().isGameOver);
        // The first case reports at 1.9 s and is checked at 2.1 s. The silent one gets no report
        // and is checked at 6.1 s, after the fallback has had time to act.
        b.Seconds(c.winAfter - 0.1);
        if (c.clipReports) b.Attacks().PassGameOverToBossScript();
        b.Seconds(0.2);
        EXPECT_TRUE(b.Gc().isGameOver);
        EXPECT_EQ(b.store.GetInt("TotalStars"), 3);
        // This carries the first case past the 6 s fallback too, so a second report would show as
        // more than 3 stars.
        b.Seconds(6.0);
        EXPECT_EQ(b.store.GetInt("TotalStars"), 3) << "reported once";
        EXPECT_FALSE(b.Attacks().isAttacking) << "the loop chose nothing after the defeat";
    }
}

}  // namespace
