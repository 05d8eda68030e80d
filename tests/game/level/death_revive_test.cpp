// The hero's death in a level: the interstitial cadence across reloads, the
// five-second revive window and its countdown fill, the revive at the nearest
// checkpoint, the reload button, and advert notices that outlive a level.
#include <gtest/gtest.h>

#include "level_fixture.h"

namespace {

using levelfx::Game;
using levelfx::LevelLayout;
using Mode = engine::ScriptedAdNetwork::RewardedMode;

// Loads so far; a reload of the level adds one.
size_t Loads(Game& g) { return g.loads.size(); }

TEST(Death, CadenceAlternatesAcrossReloadsThroughTheStore) {
    Game g;
    g.ads.SetInterstitialReady(true);
    g.Add("Level-1");
    g.Load("Level-1");
    struct Expect {
        int32_t stored;
        bool windowAtOnce;
    };
    // From a fresh install: at once, after an interstitial, at once, ...
    const Expect deaths[] = {{1, true}, {0, false}, {1, true}, {0, false}};
    for (size_t i = 0; i < std::size(deaths); ++i) {
        SCOPED_TRACE("death " + std::to_string(i + 1));
        const size_t before = Loads(g);
        g.Frames(1);
        g.Die();
        EXPECT_EQ(g.store.GetInt("LoadAdGameOverInt"), deaths[i].stored);
        EXPECT_EQ(g.Controller().loadAdGameOverInt, deaths[i].stored);
        EXPECT_TRUE(g.Controller().isGameOver);
        EXPECT_TRUE(g.Named("LoserSound").Get<engine::AudioSource>()->IsPlaying());
        EXPECT_EQ(g.Shown("GameOverPopup"), deaths[i].windowAtOnce);
        EXPECT_EQ(g.Shown("PleaseWait"), !deaths[i].windowAtOnce);
        float window = 5.0f;
        if (!deaths[i].windowAtOnce) {
            g.Run(2.2f);
            EXPECT_FALSE(g.Shown("GameOverPopup"));
            EXPECT_FALSE(g.ads.IsShowing());
            g.Run(0.1f);
            // The interstitial and the window come at the same moment.
            EXPECT_EQ(g.ads.Showing(), engine::AdKind::Interstitial);
            EXPECT_TRUE(g.Shown("GameOverPopup"));
            EXPECT_FALSE(g.Shown("PleaseWait"));
            g.ads.Close();
            window = 5.0f - 0.05f;
        }
        // Nobody presses: the level starts over when the window ends.
        g.Run(window);
        EXPECT_EQ(Loads(g), before + 1);
        EXPECT_EQ(g.loads.back(), "Level-1");
        EXPECT_FALSE(g.Controller().isGameOver);
    }
}

TEST(Death, DamagedCadenceCounterCountsFromZero) {
    Game g;
    g.Add("Level-1");
    g.store.SetInt("LoadAdGameOverInt", 7);
    g.Load("Level-1");
    g.Die();
    EXPECT_EQ(g.store.GetInt("LoadAdGameOverInt"), 1);
    EXPECT_TRUE(g.Shown("GameOverPopup"));
}

// The window ends 5 s after it opened, not a frame earlier, at any frame rate.
TEST(Window, LastsFiveSeconds) {
    for (float fps : {60.0f, 30.0f, 20.0f}) {
        SCOPED_TRACE(std::to_string(int(fps)) + " fps");
        Game g;
        g.Add("Level-1");
        g.Load("Level-1");
        g.Die();
        const size_t before = Loads(g);
        g.Run(4.95f, fps);
        EXPECT_EQ(Loads(g), before);
        EXPECT_TRUE(g.Shown("GameOverPopup"));
        g.Run(0.1f, fps);
        EXPECT_EQ(Loads(g), before + 1);
    }
}

// The fill grows by 0.004 a step in 32-bit floats, a step every sixtieth of a
// second of game time: 250 steps reach 1 after 4.17 s at 60 fps and at 30 fps.
TEST(Window, CountdownFillSteps) {
    {
        Game g;
        g.Add("Level-1");
        g.Load("Level-1");
        g.Die();
        EXPECT_FLOAT_EQ(g.Fill(), 0.004f);  // the first step comes at once
        float expected = 0.004f;
        for (int step = 2; step <= 249; ++step) {
            g.Frames(1);
            expected += 0.004f;
            ASSERT_FLOAT_EQ(g.Fill(), expected) << "step " << step;
            ASSERT_TRUE(g.Controller().canPressReviveButton) << "step " << step;
        }
        EXPECT_LT(g.Fill(), 1.0f);
        g.Frames(1);  // step 250
        EXPECT_EQ(g.Fill(), 1.0f);
        g.Frames(1);  // its check
        EXPECT_FALSE(g.Controller().canPressReviveButton);
        EXPECT_NEAR(g.runtime.Clock().Time(), 250.0 / 60.0, 1e-3);
    }
    {
        Game g;
        g.Add("Level-1");
        g.Load("Level-1");
        g.Die();
        const size_t before = Loads(g);
        // At 30 fps two steps a frame: the same 250 steps in the same seconds.
        g.Frames(124, 30.0f);
        EXPECT_NEAR(g.Fill(), 0.996f, 1e-4f);
        EXPECT_TRUE(g.Controller().canPressReviveButton);
        g.Frames(1, 30.0f);
        EXPECT_FALSE(g.Controller().canPressReviveButton) << "full at 250 / 60 s, as at 60 fps";
        g.Frames(24, 30.0f);
        EXPECT_EQ(Loads(g), before) << "the window still has its last second";
        g.Frames(1, 30.0f);
        EXPECT_EQ(Loads(g), before + 1) << "and closes 5 s after it opened";
    }
}

// Without its countdown image (a broken level, logged at its start) the window
// still runs its 250 steps rather than closing the revive button at once.
TEST(Window, CountsDownWithoutItsImage) {
    Game g;
    g.Add("Level-1", LevelLayout{.countdownImage = false});
    g.Load("Level-1");
    EXPECT_EQ(g.LogCount("reviveTimer is not set"), 1);
    g.Die();
    g.Frames(249);
    EXPECT_TRUE(g.Controller().canPressReviveButton);
    g.Frames(1);
    EXPECT_FALSE(g.Controller().canPressReviveButton);
}

struct CheckpointCase {
    const char* name;
    std::vector<glm::vec3> checkpoints;
    glm::vec3 diedAt;
    size_t chosen;
};

void PrintTo(const CheckpointCase& c, std::ostream* os) { *os << c.name; }

class Revive : public ::testing::TestWithParam<CheckpointCase> {};

TEST_P(Revive, AtTheNearestCheckpointWithTheFirstListedWinningTies) {
    const CheckpointCase& c = GetParam();
    Game g;
    g.ads.SetRewarded(Mode::Ready);
    g.Add("Level-1", LevelLayout{.crystals = 3, .checkpoints = c.checkpoints});
    g.Load("Level-1");
    g.Controller().IncreaseCrystal(2);
    g.Frames(10);
    g.Hero().SetPosition(c.diedAt);
    g.Hero().SetEulerAngles(glm::vec3(0.0f, 30.0f, 0.0f));
    g.Hero().Get<game::PlayerController>()->resetJumpBool = true;  // a jump lock left from before
    g.Named("MainCamera").Get<engine::AudioListener>()->SetEnabled(true);  // as the dying hero does
    g.Die();
    g.Run(1.0f);
    const size_t before = Loads(g);
    g.Tap("ReviveButton");

    EXPECT_EQ(g.ads.Showing(), engine::AdKind::Rewarded);
    engine::Entity& hero = g.Hero();
    EXPECT_TRUE(hero.ActiveSelf());
    const glm::vec3 expected = c.checkpoints[c.chosen];
    EXPECT_FLOAT_EQ(hero.Position().x, expected.x);
    EXPECT_FLOAT_EQ(hero.Position().y, expected.y);
    EXPECT_FLOAT_EQ(hero.Position().z, expected.z);
    EXPECT_NEAR(hero.EulerAngles().y, 30.0f, 1e-3f) << "the orientation is kept";
    EXPECT_FALSE(g.Controller().isGameOver);
    EXPECT_FALSE(g.Shown("GameOverPopup"));
    EXPECT_EQ(g.Fill(), 0.0f);
    EXPECT_TRUE(g.Named("ReviveAudio").Get<engine::AudioSource>()->IsPlaying());
    EXPECT_FALSE(g.Named("MainCamera").Get<engine::AudioListener>()->IsEnabled());
    EXPECT_EQ(g.Controller().currentCrystals, 2) << "crystals stay collected";
    EXPECT_EQ(g.store.GetInt("LoadAdGameOverInt"), 1) << "the cadence keeps its value";

    g.Run(0.85f);
    EXPECT_FALSE(hero.Get<game::PlayerController>()->resetJumpBool) << "the jump lock is cleared 0.8 s on";
    // The window's own 5 s still end: the reload button shows inside the hidden popup.
    g.Run(3.3f);
    EXPECT_TRUE(g.Shown("ReloadButton"));
    EXPECT_FALSE(g.Named("ReloadButton").ActiveInHierarchy());
    g.Run(5.0f);
    EXPECT_EQ(Loads(g), before) << "a revived hero's level does not start over";
}

INSTANTIATE_TEST_SUITE_P(
    Table, Revive,
    ::testing::Values(CheckpointCase{"nearest", {{0, 0, 30}, {4, 1, 0}, {-9, 0, 0}}, {0, 0, 0}, 1},
                      CheckpointCase{"tie_first_listed", {{5, 0, 0}, {-5, 0, 0}, {0, 0, 20}}, {0, 0, 0}, 0},
                      CheckpointCase{"tie_order_reversed", {{-5, 0, 0}, {5, 0, 0}, {0, 0, 20}}, {0, 0, 0}, 0},
                      CheckpointCase{"height_counts", {{3, 0, 0}, {0, -2, 0}}, {0, 0, 0}, 1},
                      CheckpointCase{"single", {{100, 5, 100}}, {0, -30, 0}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Window, PressWithNoVideoReadyOffersTheReloadButton) {
    Game g;
    g.Add("Level-1");
    g.Load("Level-1");
    const double requested = g.ads.Rewarded().RequestedAt();
    g.Die();
    g.Run(1.0f);
    const size_t before = Loads(g);
    g.Tap("ReviveButton");
    EXPECT_TRUE(g.Controller().reviveButtonPressed);
    EXPECT_FALSE(g.Controller().canPressReviveButton);
    EXPECT_GT(g.ads.Rewarded().RequestedAt(), requested) << "a new video is requested";
    EXPECT_FALSE(g.ads.IsShowing());
    EXPECT_FALSE(g.Hero().ActiveSelf()) << "the hero stays dead";
    EXPECT_TRUE(g.Controller().isGameOver);
    g.Run(3.9f);
    EXPECT_FALSE(g.Shown("ReloadButton"));
    g.Run(0.2f);
    EXPECT_TRUE(g.Shown("ReloadButton"));
    EXPECT_TRUE(g.Named("ReloadButton").ActiveInHierarchy());
    // The level waits for the player.
    g.Run(20.0f);
    EXPECT_EQ(Loads(g), before);
    // A second press in the same window does nothing either.
    g.ads.SetRewarded(Mode::Ready);
    g.Tap("ReviveButton");
    EXPECT_FALSE(g.Hero().ActiveSelf());
    g.Tap("ReloadButton");
    g.Frames(1);
    EXPECT_EQ(Loads(g), before + 1);
    EXPECT_EQ(g.loads.back(), "Level-1");
}

TEST(Window, PressAfterTheFillReachedOneDoesNothing) {
    Game g;
    g.ads.SetRewarded(Mode::Ready);
    g.Add("Level-1");
    g.Load("Level-1");
    g.Die();
    g.Frames(251);
    EXPECT_EQ(g.Fill(), 1.0f);
    const size_t before = Loads(g);
    g.Tap("ReviveButton");
    EXPECT_FALSE(g.Controller().reviveButtonPressed);
    EXPECT_FALSE(g.ads.IsShowing());
    EXPECT_FALSE(g.Hero().ActiveSelf());
    g.Run(0.9f);
    EXPECT_EQ(Loads(g), before + 1) << "unpressed, the window ends in a reload";
}

// Death 1 opens a window at once; a revive; death 2 wraps the cadence and
// opens its window 2.25 s later, which resets the press of the first window.
// The first window's end then reloads the level unless window 2 was pressed.
TEST(Window, SecondDeathDuringAnEarlierWindow) {
    for (bool pressSecond : {false, true}) {
        SCOPED_TRACE(pressSecond ? "pressed in the second window" : "not pressed in the second window");
        Game g;
        g.ads.SetRewarded(Mode::Ready);
        g.Add("Level-1", LevelLayout{.checkpoints = {{3, 0, 0}}});
        g.Load("Level-1");
        const size_t before = Loads(g);
        g.Die();                  // t = 0: window 1
        g.Run(0.5f);
        g.Tap("ReviveButton");    // revived at once
        g.ads.Close();
        g.Frames(1);
        ASSERT_TRUE(g.Hero().ActiveSelf());
        g.Run(0.5f);
        g.Die();                  // t ~ 1: the interstitial pause, window 2 at ~3.25
        EXPECT_EQ(g.store.GetInt("LoadAdGameOverInt"), 0);
        g.Run(2.4f);
        ASSERT_TRUE(g.Shown("GameOverPopup"));
        EXPECT_FALSE(g.Controller().reviveButtonPressed);
        if (pressSecond) {
            g.Run(0.3f);
            g.Tap("ReviveButton");
            ASSERT_TRUE(g.Hero().ActiveSelf());
        }
        g.Run(5.0f - 0.5f - (1.0f / 60.0f) - 0.5f - 2.4f - (pressSecond ? 0.3f : 0.0f) + 0.1f);
        // Window 1 has ended; window 2 has not.
        EXPECT_EQ(Loads(g), before + (pressSecond ? 0 : 1));
    }
}

// The rewarded video is shared by every scene; a notice that arrives after
// its level was replaced must not reach that level's controller.
TEST(Notices, HandlersOfAnEndedLevelDoNotAct) {
    Game g;
    g.Add("Level-1");
    g.Load("Level-1");
    // A load is waiting; failing it queues a notice for the next frame...
    ASSERT_EQ(g.ads.Rewarded().State(), engine::AdState::Loading);
    g.ads.SetRewarded(Mode::Fail, "no fill");
    ASSERT_EQ(g.ads.PendingNotices(), 1u);
    // ...but the level is replaced before it arrives.
    g.Load("Start");
    g.Frames(5);
    EXPECT_EQ(g.LogCount("HandleRewardBasedVideoFailedToLoad"), 0);
    EXPECT_EQ(g.ads.Rewarded().State(), engine::AdState::Idle) << "nobody asked for a new video";

    // A reloaded level listens with its own controller only: one line per notice.
    g.ads.SetRewarded(Mode::None);
    g.Load("Level-1");
    g.Load("Level-1");
    g.ads.SetRewarded(Mode::Fail, "still no fill");
    g.Frames(1);
    EXPECT_EQ(g.LogCount("HandleRewardBasedVideoFailedToLoad event received with message: still no fill"), 1);
}

TEST(Notices, FailedRewardedAndClosedAsTheLevelHearsThem) {
    Game g;
    g.Add("Level-1");
    g.ads.SetRewarded(Mode::Fail, "timeout");
    g.Load("Level-1");
    g.Frames(1);
    EXPECT_EQ(g.LogCount("HandleRewardBasedVideoFailedToLoad event received with message: timeout"), 1);
    // ...and asked again at once: the retry fails in the next frame, and so on.
    g.Frames(1);
    EXPECT_EQ(g.LogCount("HandleRewardBasedVideoFailedToLoad event received with message: timeout"), 2);

    g.ads.SetRewarded(Mode::Ready);
    g.Frames(1);
    g.Die();
    g.Tap("ReviveButton");
    ASSERT_EQ(g.ads.Showing(), engine::AdKind::Rewarded);
    g.ads.reward = engine::AdReward{"coins", 2.5};
    g.ads.Close();
    g.Frames(1);
    EXPECT_EQ(g.LogCount("HandleRewardBasedVideoRewarded event received for 2.5 coins"), 1);
    // Closed: a new video is asked for, and it is ready for the next death.
    EXPECT_EQ(g.ads.Rewarded().State(), engine::AdState::Loaded);
}

}  // namespace
