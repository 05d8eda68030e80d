// The level's start, its crystal count and star progress bar, the rating of a
// win and what it saves, the next level and the store page.
#include <gtest/gtest.h>

#include "level_fixture.h"

namespace {

using levelfx::Game;
using levelfx::LevelLayout;

// Counts the yellow markers and also fails on a marker that shows neither picture, which would
// otherwise pass for a blue one.
int YellowMarkers(Game& g) {
    int n = 0;
    for (const char* m : {"FirstStarMarker", "SecondStarMarker", "ThirdStarMarker"}) {
        const std::string& p = g.Named(m).Get<engine::Image>()->GetPicture().path;
        EXPECT_TRUE(p == levelfx::kYellow || p == levelfx::kBlue) << m << " shows " << p;
        n += p == levelfx::kYellow;
    }
    return n;
}

// The markers fill from the left: a yellow marker never follows a blue one.
void ExpectMarkersInOrder(Game& g) {
    const bool first = g.Named("FirstStarMarker").Get<engine::Image>()->GetPicture().path == levelfx::kYellow;
    const bool second = g.Named("SecondStarMarker").Get<engine::Image>()->GetPicture().path == levelfx::kYellow;
    const bool third = g.Named("ThirdStarMarker").Get<engine::Image>()->GetPicture().path == levelfx::kYellow;
    // False orders below true, so yellow, blue, yellow fails at the second comparison (0 >= 1).
    EXPECT_TRUE(first >= second && second >= third);
}

// One row of the table. Stars and yellow markers are listed separately because their thresholds
// differ: 5 of 10 crystals light two markers but win one star.
struct RatingCase {
    int32_t total;
    int32_t collected;
    int32_t stars;
    int32_t yellowMarkers;
};

// The test library finds this by argument-dependent lookup, so it has to stay in the namespace of
// RatingCase. It makes a failing row readable.
void PrintTo(const RatingCase& c, std::ostream* os) {
    *os << c.collected << " of " << c.total << " crystals";
}

class Rating : public ::testing::TestWithParam<RatingCase> {};

// Two stars need (t / 4) * 3 crystals with the division first; the second
// marker turns yellow at t / 2. Both thresholds are checked side by side.
TEST_P(Rating, WinRatesSavesAndShowsTheStars) {
    const RatingCase& c = GetParam();
    Game g;
    g.Add("Level-4", LevelLayout{.crystals = c.total});
    // A balance other than zero shows that the win adds its stars to what is there and does not
    // overwrite it.
    g.store.SetInt("TotalStars", 20);
    g.Load("Level-4");
    // The controller is told of each crystal directly and the crystal entities are left alone,
    // which is how a row can collect 3 of 2.
    for (int32_t i = 0; i < c.collected; ++i) g.Controller().IncreaseCrystal(1);
    EXPECT_EQ(g.Named("CrystalText").Get<engine::Label>()->Text(), std::to_string(c.collected));
    EXPECT_EQ(YellowMarkers(g), c.yellowMarkers);
    ExpectMarkersInOrder(g);
    const float bar = g.Named("StarProgress").Get<engine::Bar>()->Value();
    EXPECT_FALSE(std::isnan(bar));
    // With no crystals the ratio would be 0 / 0, which is not a number, so that case must show a
    // full bar. Above the total the bar stops at 1: 3 of 2 gives 1, not 1.5.
    if (c.total > 0)
        EXPECT_FLOAT_EQ(bar, std::min(1.0f, float(c.collected) / float(c.total)));
    else
        EXPECT_FLOAT_EQ(bar, 1.0f);

    g.Controller().GameOver();
    EXPECT_EQ(g.store.GetInt("4star"), c.stars);
    EXPECT_EQ(g.store.GetInt("TotalStars"), 20 + c.stars);
    EXPECT_EQ(g.store.GetInt("Unlock5"), 1);
    // The pictures are listed from three stars down to none, hence the reversed index: two stars
    // take index 1, stars_2.png.
    EXPECT_EQ(g.Named("StarsPicture").Get<engine::Image>()->GetPicture().path, levelfx::kStarSprites[3 - c.stars]);
    // Three stars show all pairs, two the outer pair, one the middle one.
    const bool left = c.stars >= 2, middle = c.stars == 3 || c.stars == 1, right = c.stars >= 2;
    // With no stars all three flags are false, so neither a star nor its effect may show.
    EXPECT_EQ(g.Shown("StarLeft"), left);
    EXPECT_EQ(g.Shown("StarVFXLeft"), left);
    EXPECT_EQ(g.Shown("StarMiddle"), middle);
    EXPECT_EQ(g.Shown("StarVFXMiddle"), middle);
    EXPECT_EQ(g.Shown("StarRight"), right);
    EXPECT_EQ(g.Shown("StarVFXRight"), right);
    EXPECT_TRUE(g.Shown("WinPanel"));
    EXPECT_TRUE(g.Controller().isGameOver);
    EXPECT_TRUE(g.Named("MainCamera").Get<game::CameraFollow>()->isGameOverCamera);
    EXPECT_TRUE(g.Named("WinnerSound").Get<engine::AudioSource>()->IsPlaying());
}

// Here q is the crystals needed for two stars and h those for the second marker. For t = 10, 10 /
// 4 is 2, so q = 6, and h = 5. For t = 2, q = 0 gives two stars for nothing collected while h = 1
// keeps the markers blue. For t = 1, h = 0 too, so two markers are yellow from the start.
INSTANTIATE_TEST_SUITE_P(Table, Rating,
                         ::testing::Values(
                             // no crystals at all: complete from the start
                             RatingCase{0, 0, 3, 3},
                             // t = 1..3: q = 0, so anything short of all gives two stars
                             RatingCase{1, 0, 2, 2}, RatingCase{1, 1, 3, 3},
                             RatingCase{2, 0, 2, 0}, RatingCase{2, 1, 2, 2}, RatingCase{2, 2, 3, 3},
                             RatingCase{3, 0, 2, 0}, RatingCase{3, 1, 2, 2}, RatingCase{3, 2, 2, 2},
                             RatingCase{3, 3, 3, 3},
                             // t = 7: q = 3, h = 3
                             RatingCase{7, 0, 0, 0}, RatingCase{7, 1, 1, 1}, RatingCase{7, 2, 1, 1},
                             RatingCase{7, 3, 2, 2}, RatingCase{7, 6, 2, 2}, RatingCase{7, 7, 3, 3},
                             // t = 10: q = 6 (not 7), h = 5
                             RatingCase{10, 0, 0, 0}, RatingCase{10, 1, 1, 1}, RatingCase{10, 4, 1, 1},
                             RatingCase{10, 5, 1, 2}, RatingCase{10, 6, 2, 2}, RatingCase{10, 9, 2, 2},
                             RatingCase{10, 10, 3, 3},
                             // a crystal that was not counted at the start (revealed later)
                             // still counts: more than all is all
                             RatingCase{2, 3, 3, 3}));

// The store value is set before the load because the controller must pick it up at the start. The
// two-digit level shows that the whole number is read from the scene name, not just one digit.
TEST(Level, StartCountsCrystalsHidesScreensAndRemembersTheLevel) {
    Game g;
    g.Add("Level-12", LevelLayout{.crystals = 7});
    g.store.SetInt("LoadAdGameOverInt", 1);
    g.Load("Level-12");
    game::GameController& gc = g.Controller();
    EXPECT_EQ(gc.totalCrystals, 7);
    EXPECT_EQ(gc.currentLevelNumber, 12);
    EXPECT_EQ(gc.loadAdGameOverInt, 1);
    EXPECT_EQ(g.Named("LevelText").Get<engine::Label>()->Text(), "Level 12");
    EXPECT_EQ(g.Named("CrystalText").Get<engine::Label>()->Text(), "0");
    // The start itself saves the scene name, before anything is won.
    EXPECT_EQ(g.store.GetText("Safe"), "Level-12");
    EXPECT_EQ(gc.playerObject.Get(), &g.Hero());
    EXPECT_EQ(gc.gameOverTextPopUp.Get(), &g.Named("GameOverPopup"));
    EXPECT_FALSE(g.Shown("WinPanel"));
    EXPECT_FALSE(g.Shown("GameOverPopup"));
    EXPECT_FALSE(g.Shown("ReloadButton"));
    EXPECT_FALSE(gc.isGameOver);
    EXPECT_TRUE(gc.canPressReviveButton);
    EXPECT_EQ(gc.appID, g.ads.Identifiers().appId);
    EXPECT_EQ(gc.adID, g.ads.Identifiers().interstitialAdUnitId);
    EXPECT_EQ(gc.adUnitId, g.ads.Identifiers().rewardedAdUnitId);
    EXPECT_TRUE(g.ads.IsInitialized());
    // Compared by address: the controller must use the network's own rewarded video, not another
    // object with the same identifier.
    EXPECT_EQ(gc.rewardBasedVideo, &g.ads.Rewarded());
    EXPECT_EQ(g.ads.Rewarded().AdUnitId(), g.ads.Identifiers().rewardedAdUnitId);
    // A fatal check, since the next line goes through the pointer.
    ASSERT_NE(gc.interstitial, nullptr);
    EXPECT_EQ(gc.interstitial->AdUnitId(), g.ads.Identifiers().interstitialAdUnitId);
    // A level that is complete in every way reports nothing.
    EXPECT_EQ(g.LogCount("is not set"), 0);
}

// The label copies the name's own text; the keys and the next scene use the number.
TEST(Level, TwelfthLevelLabelKeysAndNextLevel) {
    Game g;
    g.Add("Level-12", LevelLayout{.crystals = 4});
    // The next level has to exist here, or NextLevel would go to the menu instead.
    g.Add("Level-13");
    g.Load("Level-12");
    for (int i = 0; i < 4; ++i) g.Controller().IncreaseCrystal(1);
    g.Controller().GameOver();
    EXPECT_EQ(g.store.GetInt("12star"), 3);
    EXPECT_EQ(g.store.GetInt("Unlock13"), 1);
    EXPECT_EQ(g.store.GetInt("TotalStars"), 3);
    g.Controller().NextLevel();
    // The scene change asked for by NextLevel is given a frame to happen before the new level is
    // looked at. A direct Load needs none.
    g.Frames(1);
    ASSERT_FALSE(g.loads.empty());
    EXPECT_EQ(g.loads.back(), "Level-13");
    EXPECT_EQ(g.Named("LevelText").Get<engine::Label>()->Text(), "Level 13");
    EXPECT_EQ(g.store.GetText("Safe"), "Level-13");
}

// With 8 crystals two stars need 6 and one star needs 1, so collecting none rates 0. That replaces
// the earlier rating of 2, yet the next level still opens.
TEST(Level, WinWithNoStarsUnlocksButPaysNothing) {
    Game g;
    g.Add("Level-3", LevelLayout{.crystals = 8});
    g.store.SetInt("3star", 2);
    g.store.SetInt("TotalStars", 9);
    g.Load("Level-3");
    // Writes made while the level starts are dropped, so the list below holds just those of the
    // win, in their order.
    g.writes.clear();
    g.Controller().GameOver();
    EXPECT_EQ(g.store.GetInt("3star"), 0);
    EXPECT_EQ(g.store.GetInt("TotalStars"), 9);
    EXPECT_EQ(g.Count(g.writes, "TotalStars"), 0) << "a 0-star win must not write the balance";
    EXPECT_EQ(g.store.GetInt("Unlock4"), 1);
    EXPECT_EQ(g.writes, (std::vector<std::string>{"3star", "Unlock4"}));
}

// The balance sums the wins and not the best ratings: 10 + 3 for the full run, then + 1 for one
// crystal of 4, gives 14, while the saved rating falls from 3 to 1.
TEST(Level, ReplayWithFewerStarsLowersTheRatingAndStillPays) {
    Game g;
    g.Add("Level-2", LevelLayout{.crystals = 4});
    g.store.SetInt("TotalStars", 10);
    g.Load("Level-2");
    for (int i = 0; i < 4; ++i) g.Controller().IncreaseCrystal(1);
    g.Controller().GameOver();
    EXPECT_EQ(g.store.GetInt("2star"), 3);
    EXPECT_EQ(g.store.GetInt("TotalStars"), 13);

    g.Load("Level-2");  // the replay starts from nothing
    EXPECT_EQ(g.Controller().currentCrystals, 0);
    g.Controller().IncreaseCrystal(1);
    g.Controller().GameOver();
    EXPECT_EQ(g.store.GetInt("2star"), 1);
    EXPECT_EQ(g.store.GetInt("TotalStars"), 14);
}

// A second finish contact in the same level (two colliders of the hero, say)
// must not pay the stars twice.
TEST(Level, OnlyTheFirstFinishOfALevelPays) {
    // Both crystals are handed over in one call, which rates three stars. A second payment would
    // bring the balance to 6.
    Game g;
    g.Add("Level-5", LevelLayout{.crystals = 2});
    g.Load("Level-5");
    g.Controller().IncreaseCrystal(2);
    g.Controller().GameOver();
    g.Controller().GameOver();
    EXPECT_EQ(g.store.GetInt("TotalStars"), 3);
}

// Follows the markers crystal by crystal, so a marker that turns too early or too late shows up
// even when the final state is right.
TEST(Level, ProgressMarkersFollowTheCrystals) {
    struct Step {
        int32_t total;
        std::vector<int> yellowAfterEachCrystal;  // [0] at the start
    };
    // The second marker turns at half the total, rounded down: at the 5th crystal of 10 and the
    // 2nd of 4. With a total of 1 that half is 0, so two are yellow at once and the only crystal
    // adds the third.
    const Step steps[] = {
        {10, {0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3}},
        {1, {2, 3}},
        {0, {3}},
        {4, {0, 1, 2, 2, 3}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE("total " + std::to_string(s.total));
        Game g;
        g.Add("Level-1", LevelLayout{.crystals = s.total});
        g.Load("Level-1");
        for (size_t c = 0; c < s.yellowAfterEachCrystal.size(); ++c) {
            // Entry 0 is checked before any crystal is added, so each list is one longer than its
            // total.
            if (c > 0) g.Controller().IncreaseCrystal(1);
            EXPECT_EQ(YellowMarkers(g), s.yellowAfterEachCrystal[c]) << "after " << c << " crystals";
            ExpectMarkersInOrder(g);
        }
    }
}

// No Level-4 is registered, so the controller must report it once and load the menu rather than
// ask for a scene that cannot be built.
TEST(Level, NextLevelAfterTheLastLevelGoesBackToTheMenu) {
    Game g;
    g.Add("Level-3", LevelLayout{.crystals = 1});
    g.Load("Level-3");
    g.Controller().GameOver();
    g.Controller().NextLevel();
    g.Frames(1);
    ASSERT_FALSE(g.loads.empty());
    EXPECT_EQ(g.loads.back(), "Start");
    EXPECT_EQ(g.LogCount("no scene Level-4"), 1);
}

TEST(Level, HomeAndRateButtons) {
    Game g;
    g.Add("Level-1");
    g.Load("Level-1");
    g.Controller().RateButton();
    // The page address is built from the application id given to the platform services in the
    // fixture, whose opener merely records it.
    EXPECT_EQ(g.openedUrls, (std::vector<std::string>{"market://details?id=com.shardhop.test"}));
    g.Controller().ReturnToHomeScreen();
    g.Frames(1);
    EXPECT_EQ(g.loads.back(), "Start");
}

// The win always runs the interstitial pause; it leaves the death cadence alone.
TEST(Level, WinShowsPleaseWaitThenTheInterstitial) {
    for (bool ready : {true, false}) {
        SCOPED_TRACE(ready ? "interstitial ready" : "no interstitial");
        Game g;
        g.ads.SetInterstitialReady(ready);
        g.Add("Level-1");
        // Set to 1 so that a win which reset or advanced the counter would show in the last check;
        // left at 0, a reset would go unnoticed.
        g.store.SetInt("LoadAdGameOverInt", 1);
        g.Load("Level-1");
        g.Controller().GameOver();
        EXPECT_TRUE(g.Shown("PleaseWait"));
        // At 60 fps this is 132 frames, just short of the 2.25 s pause (135 frames). The 6 frames
        // run next end at 138, so the two checks close in on the pause from both sides.
        g.Run(2.2f);
        EXPECT_TRUE(g.Shown("PleaseWait"));
        EXPECT_FALSE(g.ads.IsShowing());
        g.Run(0.1f);
        EXPECT_FALSE(g.Shown("PleaseWait"));
        // Comparing with ready covers both passes: a ready interstitial must be showing, and
        // without one none may be, with a single log line in its place.
        EXPECT_EQ(g.ads.Showing() == engine::AdKind::Interstitial, ready);
        EXPECT_EQ(g.LogCount("Ad not loaded"), ready ? 0 : 1);
        EXPECT_EQ(g.store.GetInt("LoadAdGameOverInt"), 1);
    }
}

}  // namespace
