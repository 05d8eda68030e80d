// The end of a battle as the controller runs it: the win and loss timelines,
// the revive offer and the revive on the spot, the reload button, and the
// scene-changing buttons.
#include "battle_fixture.h"

namespace {

using battlefx::Battle;
using battlefx::Layout;
using Mode = engine::ScriptedAdNetwork::RewardedMode;

// The hero loses its last hit point.
void Lose(Battle& b) {
    b.Move().totalHp = 1;
    b.Move().DecreaseHpPlayer();
}

void Win(Battle& b) {
    b.Gc().isWinner = true;
    b.Gc().GameOver();
}

TEST(BattleEnd, TimelineOfAWinAndOfALoss) {
    struct Moment {
        double at;          // seconds after the end
        bool pleaseWait;
        bool interstitial;  // on screen
        bool revivePanel;
        size_t loads;       // scene loads so far (the first load counts)
    };
    struct Case {
        const char* name;
        bool win;
        int32_t starsAfter;
        std::vector<Moment> moments;
    };
    const Case cases[] = {
        {"win", true, 10 + 3,
         {{0.0, true, false, false, 1}, {2.2, true, false, false, 1}, {2.3, false, true, false, 1},
          {7.3, false, true, false, 1}}},
        {"loss", false, 10,
         {{0.0, true, false, false, 1}, {2.2, true, false, false, 1}, {2.3, false, true, true, 1},
          {7.2, false, true, true, 1}, {7.3, false, true, true, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Battle b;
        b.store.SetInt("TotalStars", 10);
        b.ads.SetInterstitialReady(true);
        b.Load(Layout{});
        b.Frames(1);
        c.win ? Win(b) : Lose(b);
        const double end = b.Now();
        EXPECT_TRUE(b.Gc().isGameOver);
        EXPECT_TRUE(b.Named("MainCamera").Get<game::CameraFollow>()->isGameOverCamera);
        EXPECT_EQ(b.store.GetInt("TotalStars"), c.starsAfter);
        EXPECT_EQ(b.Shown("WinPanel"), c.win);
        EXPECT_TRUE(b.Playing(c.win ? "WinnerSound" : "LoserSound"));
        EXPECT_FALSE(b.Playing(c.win ? "LoserSound" : "WinnerSound"));
        for (const Moment& m : c.moments) {
            SCOPED_TRACE("at " + std::to_string(m.at) + " s");
            b.Seconds(m.at - (b.Now() - end));
            if (b.loads.size() > 1) {
                EXPECT_EQ(b.loads.size(), m.loads);
                break;
            }
            EXPECT_EQ(b.Shown("PleaseWait"), m.pleaseWait);
            EXPECT_EQ(b.ads.IsShowing(), m.interstitial);
            EXPECT_EQ(b.Shown("RevivePanel"), m.revivePanel);
            EXPECT_EQ(b.loads.size(), m.loads);
        }
        // A win writes nothing but the balance; a loss writes nothing.
        EXPECT_EQ(b.store.GetInt("TotalStars"), c.starsAfter);
    }
}

TEST(BattleEnd, NoInterstitialLogsAndPlayGoesOn) {
    Battle b;
    b.Load(Layout{});
    Win(b);
    b.Seconds(2.3);
    EXPECT_EQ(b.LogCount("Ad not loaded"), 1);
    EXPECT_FALSE(b.Shown("PleaseWait"));
}

// One outcome per battle: the first of the win and the hero's death stands,
// a won battle pays its 3 stars once whatever follows, and a fallen hero
// neither casts nor lets a spell still in flight win the battle.
TEST(BattleEnd, TheFirstOfWinAndDeathDecidesAndAWinPaysOnce) {
    enum Step {
        kKillBoss,          // a hero spell takes the boss's last hit point
        kBossDeathReport,   // the end of the boss's death clip
        kWinReport,         // isWinner set and GameOver called again by hand
        kHeroFalls,         // a projectile takes the hero's last hit point
        kGoalMinionFalls,   // a spell fells the minion that reaches the goal
        kMinionReport,      // 1.3 s: the minions' defeats are reported
        kTapCast,           // the cast button
        kRevive,            // 2.3 s for the offer, then the revive button
        kCooldown,          // 1.8 s
    };
    struct Case {
        const char* name;
        bool boss;
        std::vector<Step> steps;
        int32_t stars;
        bool winPanel;
        bool reviveOffer;  // opened within 2.5 s of the last step
        bool heroUp;
        int casts;         // spells thrown in all
    };
    const Case cases[] = {
        {"a win reported twice pays once", true, {kKillBoss, kBossDeathReport, kWinReport}, 3, true, false, true, 0},
        {"the hero falls during the boss's death clip", true, {kKillBoss, kHeroFalls, kBossDeathReport}, 3, true,
         false, true, 0},
        {"the hero falls on the win panel", true, {kKillBoss, kBossDeathReport, kHeroFalls}, 3, true, false, true, 0},
        {"leftover minions' spells after the goal", false, {kGoalMinionFalls, kMinionReport, kHeroFalls}, 3, true,
         false, true, 0},
        {"the hero falls between the goal's hit and its report", false,
         {kGoalMinionFalls, kHeroFalls, kMinionReport}, 3, true, false, true, 0},
        {"the hero falls first; a spell still flying reaches the boss", true, {kHeroFalls, kKillBoss}, 0, false, true,
         false, 0},
        {"the hero falls first; a win reported meanwhile is ignored", true, {kHeroFalls, kWinReport}, 0, false, true,
         false, 0},
        {"a fallen hero's cast button does nothing", true, {kHeroFalls, kTapCast}, 0, false, true, false, 0},
        {"casting comes back with the revive, after a cooldown", true,
         {kHeroFalls, kTapCast, kRevive, kTapCast, kCooldown, kTapCast}, 0, false, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Battle b;
        b.ads.SetRewarded(Mode::Ready);
        b.Load(Layout{.boss = c.boss, .goal = 1});
        b.Frames(2);
        for (Step step : c.steps) {
            switch (step) {
                case kKillBoss:
                    b.Boss().totalHp = 1;
                    b.Touch(b.Named("Boss"), "PlayerProjectile");
                    break;
                case kBossDeathReport: b.Attacks().PassGameOverToBossScript(); break;
                case kWinReport: Win(b); break;
                case kHeroFalls:
                    b.Move().totalHp = 1;
                    b.Move().DecreaseHpPlayer();
                    break;
                case kGoalMinionFalls: {
                    game::SmallEnemyControler* minion = nullptr;
                    b.Scene().ForEachEntity([&minion](engine::Entity& e) {
                        if (!minion) minion = e.Get<game::SmallEnemyControler>();
                    });
                    ASSERT_NE(minion, nullptr);
                    minion->isSmallAttacking = false;
                    minion->totalHp = 1;
                    b.Touch(minion->GetEntity(), "PlayerProjectile");
                    break;
                }
                case kMinionReport: b.Seconds(1.3); break;
                case kTapCast: b.Spells().PlayerAttackCastSpell(); break;
                case kRevive:
                    b.Seconds(2.3);
                    b.Gc().RevivePressButton();
                    break;
                case kCooldown: b.Seconds(1.8); break;
            }
        }
        b.Seconds(2.5);
        EXPECT_EQ(b.store.GetInt("TotalStars"), c.stars);
        EXPECT_EQ(b.Shown("WinPanel"), c.winPanel);
        EXPECT_EQ(b.Shown("RevivePanel"), c.reviveOffer);
        EXPECT_EQ(b.Hero().ActiveSelf(), c.heroUp);
        EXPECT_EQ(b.Trace({"\"sound\"", "CastSound", "play"}).size(), size_t(c.casts));
        EXPECT_EQ(b.loads.size(), 1u) << "nothing restarts the battle within 2.5 s";
        if (c.boss && !c.winPanel) {
            EXPECT_FALSE(b.Boss().isGameOverEnemy) << "the boss still stands";
        }
    }
}

// The offer of a loss: revive with a video, revive without one, no press.
TEST(Revive, OnTheSpotWithFullHealthAShieldAndTheReloadButtonAfterTheOffer) {
    for (bool boss : {true, false}) {
        SCOPED_TRACE(boss ? "boss battle" : "minion battle, no boss to restart");
        Battle b;
        b.ads.SetRewarded(Mode::Ready);
        b.Load(Layout{.boss = boss});
        b.Frames(2);
        const glm::vec3 fell(3.0f, 0.0f, -2.0f);
        b.Hero().SetPosition(fell);
        b.Move().JumpPlayer();  // a jump lock the death cuts short
        Lose(b);
        EXPECT_FALSE(b.Hero().ActiveSelf());
        b.Seconds(2.3);
        ASSERT_TRUE(b.Shown("RevivePanel"));
        EXPECT_FALSE(b.Shown("ReloadButton"));
        b.Gc().RevivePressButton();
        EXPECT_TRUE(b.Hero().ActiveSelf());
        EXPECT_EQ(b.Hero().Position(), fell);
        EXPECT_FALSE(b.Gc().isGameOver);
        EXPECT_FALSE(b.Shown("RevivePanel"));
        EXPECT_EQ(b.Move().totalHp, 3);
        for (const char* icon : {"HpIcon1", "HpIcon2", "HpIcon3"}) EXPECT_TRUE(b.Shown(icon)) << icon;
        EXPECT_TRUE(b.Shown("HeroShield"));
        EXPECT_TRUE(b.Playing("ReviveAudio"));
        EXPECT_TRUE(b.Playing("Heal"));
        EXPECT_FALSE(b.Named("MainCamera").Get<game::CameraFollow>()->isGameOverCamera);
        EXPECT_FALSE(b.Spells().canAttack) << "the cooldown runs once from full";
        b.Seconds(0.85);
        EXPECT_FALSE(b.Move().resetJumpBool) << "the jump lock of before the death is released";
        b.Seconds(1.2);
        EXPECT_FALSE(b.Shown("HeroShield"));
        EXPECT_TRUE(b.Spells().canAttack);
        // The offer's five seconds run on and end with the reload button.
        b.Seconds(3.0);
        EXPECT_TRUE(b.Shown("ReloadButton"));
        EXPECT_EQ(b.loads.size(), 1u);
        if (boss) {
            // The attack loop that the death ended starts again.
            EXPECT_TRUE(b.Attacks().isAttacking || b.Attacks().previousAttackNumber >= 0);
        }
    }
}

TEST(Revive, PressWithoutAVideoEndsWithTheReloadButton) {
    Battle b;
    b.Load(Layout{});
    Lose(b);
    b.Seconds(2.3);
    b.Gc().RevivePressButton();
    EXPECT_FALSE(b.Hero().ActiveSelf());
    EXPECT_FLOAT_EQ(b.Named("ReviveTimer").Get<engine::Image>()->FillAmount(), 1.0f);
    EXPECT_FALSE(b.Gc().canPressReviveButton);
    b.Seconds(5.0);
    EXPECT_TRUE(b.Shown("ReloadButton"));
    EXPECT_EQ(b.loads.size(), 1u) << "no restart after a press";
    b.Gc().ReloadCurrentLevel();
    b.Frames(1);
    EXPECT_EQ(b.loads.size(), 2u);
    EXPECT_EQ(b.loads.back(), "Battle-1");
}

TEST(Revive, PressesThatDoNothing) {
    struct Case {
        const char* name;
        double pressAt;  // seconds after the offer opened
        bool twice;
    };
    const Case cases[] = {{"second press", 1.0, true}, {"after the bar is full", 4.3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Battle b;
        b.Load(Layout{});
        Lose(b);
        b.Seconds(2.3);
        if (!c.twice) b.ads.SetRewarded(Mode::Ready);
        b.Seconds(c.pressAt);
        b.Gc().RevivePressButton();  // twice: no video yet, a request and no revive
        if (c.twice) {
            b.ads.SetRewarded(Mode::Ready);
            b.Frames(2);
            b.Gc().RevivePressButton();
        }
        EXPECT_FALSE(b.Hero().ActiveSelf());
        EXPECT_EQ(b.Trace({"\"rewarded.show\""}).size(), 0u);
    }
}

TEST(Revive, BarFillsBy0004AStepAndTheOfferClosesAfterFiveSeconds) {
    Battle b;
    b.Load(Layout{});
    Lose(b);
    b.Seconds(2.25);
    ASSERT_TRUE(b.Shown("RevivePanel"));
    const engine::Image& bar = *b.Named("ReviveTimer").Get<engine::Image>();
    EXPECT_FLOAT_EQ(bar.FillAmount(), 0.004f);
    b.Frames(100);
    EXPECT_NEAR(bar.FillAmount(), 0.404f, 1e-4f);
    b.Frames(150);
    EXPECT_EQ(bar.FillAmount(), 1.0f);
    b.Frames(1);
    EXPECT_FALSE(b.Gc().canPressReviveButton);
    b.Seconds(5.0 - 251.0 / 60.0 - 0.05);
    EXPECT_EQ(b.loads.size(), 1u);
    b.Seconds(0.1);
    EXPECT_EQ(b.loads.size(), 2u) << "no press: the battle starts over 7.25 s after the death";
}

TEST(Buttons, SceneChanges) {
    struct Case {
        const char* op;
        int32_t next;
        const char* loads;
        bool logs;
    };
    const Case cases[] = {
        {"LoadNewBattleLevel", 3, "Battle-3", false},
        {"LoadNewBattleLevel", 7, "Start", true},  // after the last battle: home, with a log line
        {"ReloadCurrentLevel", 0, "Battle-1", false},
        {"ReturnHomeButton", 0, "Start", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.next));
        Battle b;
        b.Load(Layout{});
        auto& script = *b.Named("NextBattleButton").Get<game::GameOverBattleScript>();
        script.loadNextLevel = c.next;
        const std::string op = c.op;
        if (op == "LoadNewBattleLevel") script.LoadNewBattleLevel();
        if (op == "ReloadCurrentLevel") script.ReloadCurrentLevel();
        if (op == "ReturnHomeButton") script.ReturnHomeButton();
        b.Frames(1);
        ASSERT_EQ(b.loads.size(), 2u);
        EXPECT_EQ(b.loads.back(), c.loads);
        EXPECT_EQ(b.LogCount("no scene Battle-"), c.logs ? 1 : 0);
    }
}

}  // namespace
