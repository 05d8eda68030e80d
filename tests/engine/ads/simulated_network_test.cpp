/*
 * Checks the timing of SimulatedAdNetwork: when requests fill, when an advert may be closed and
 * when a video pays its reward. The network reads its clock from the fixture's now, so a test
 * moves time by assignment, while Frame only delivers queued notices. The times at each limit are
 * halves and quarters, which floating point holds exactly, so comparisons at the limit are not
 * upset by rounding.
 */
#include <gtest/gtest.h>

#include "ads_fixture.h"

using namespace engine;
using adtest::Listener;
using adtest::ListenerScenes;

namespace {
// The network's own clock is moved by hand: adverts run in real time, also
// while the game is paused behind the card.
struct SimulatedFixture {
    std::vector<std::string> log;
    ListenerScenes scenes;
    double now = 0.0;
    Runtime rt;
    // Requests fill after 1.5 s, a video must run 5 s to earn its reward of 2 Stars, and the
    // remaining settings keep their defaults. The clock captures this, so now must outlive the
    // network, as its earlier declaration ensures.
    SimulatedAdNetwork ads{rt, AdIdentifiers{}, SimulatedAdSettings{1.5f, 5.0f, {"Stars", 2.0}},
                           [this] { return now; }};
    SimulatedFixture() {
        rt.Provide<AdService>(&ads);
        rt.AddSystem(&ads);
        scenes.log = &log;
        rt.Registry().Register<Listener>();
        rt.SetSceneSource(&scenes);
        rt.LoadScene("Start");
    }
    ~SimulatedFixture() { rt.Shutdown(); }
    RewardedVideo& Video() { return ads.Rewarded(); }
};
}  // namespace

TEST(SimulatedAds, RequestsFillAfterTheDelay) {
    SimulatedFixture f;
    auto ad = f.ads.CreateInterstitial("unit-i");
    f.now = 10.0;
    ad->Load(f.ads.BuildRequest());
    f.Video().Load(f.ads.BuildRequest(), "unit-r");
    // Loaded at 10.0 with a delay of 1.5 s, both fill at 11.5; this is just before it.
    f.now = 11.49;
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_FALSE(f.Video().IsLoaded());
    f.now = 11.5;
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_TRUE(f.Video().IsLoaded());
    // A repeated load of a ready video keeps it ready instead of starting over.
    f.Video().Load(f.ads.BuildRequest(), "unit-r");
    EXPECT_TRUE(f.Video().IsLoaded());

    f.ads.SetFillDelay(0.0f);
    auto instant = f.ads.CreateInterstitial("unit-i");
    instant->Load(f.ads.BuildRequest());
    EXPECT_TRUE(instant->IsLoaded());
}

TEST(SimulatedAds, InterstitialCardClosesOnlyAfterItsWait) {
    SimulatedFixture f;
    auto ad = f.ads.CreateInterstitial("unit-i");
    ad->Load(f.ads.BuildRequest());
    // The request made at 0 filled at 1.5, so the card can show at 2.0 and be closed from 3.0 on.
    f.now = 2.0;
    ad->Show();
    ASSERT_TRUE(f.ads.IsShowing());
    EXPECT_FLOAT_EQ(f.ads.SecondsLeft(), 1.0f) << "the close button comes after 1 s";
    f.now = 2.75;
    EXPECT_FLOAT_EQ(f.ads.SecondsLeft(), 0.25f);
    EXPECT_FLOAT_EQ(f.ads.SecondsShown(), 0.75f);
    EXPECT_FALSE(f.ads.CanClose());
    EXPECT_FALSE(f.ads.Close());
    EXPECT_TRUE(f.ads.IsShowing());
    f.now = 3.0;
    EXPECT_TRUE(f.ads.CanClose());
    EXPECT_TRUE(f.ads.Close());
    EXPECT_FALSE(f.ads.IsShowing());
    EXPECT_FALSE(ad->IsLoaded());
}

TEST(SimulatedAds, RewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    SimulatedFixture f;
    f.Video().Load(f.ads.BuildRequest(), "unit-r");
    f.now = 2.0;
    f.Video().Show();
    f.now = 3.0;
    EXPECT_TRUE(f.ads.CanClose()) << "a video can be skipped";
    // Closed after 1 s of 5, so the log below has the close but no reward.
    EXPECT_TRUE(f.ads.Close());
    f.rt.Frame(0.02f);
    EXPECT_EQ(f.log, std::vector<std::string>{"Start closed"});

    // The closed handler requested the next video; it fills 1.5 s later.
    EXPECT_FALSE(f.Video().IsLoaded());
    // The Listener reloaded during the Frame call at 3.0, and 3.0 + 1.5 gives 4.5.
    f.now = 4.5;
    ASSERT_TRUE(f.Video().IsLoaded());
    f.log.clear();
    f.Video().Show();
    // Shown at 4.5 and closed at 9.5: exactly 5 s counts as watched to the end.
    f.now = 9.5;
    EXPECT_TRUE(f.ads.Close());
    f.rt.Frame(0.02f);
    EXPECT_EQ(f.log, (std::vector<std::string>{"Start rewarded Stars 2", "Start closed"}));
}

TEST(SimulatedAds, ShowWhileAnotherAdvertIsOnScreenDoesNothing) {
    SimulatedFixture f;
    f.ads.SetFillDelay(0.0f);
    auto ad = f.ads.CreateInterstitial("unit-i");
    ad->Load(f.ads.BuildRequest());
    f.Video().Load(f.ads.BuildRequest(), "unit-r");
    ad->Show();
    f.Video().Show();
    // Both adverts were loaded, so only the card already on screen can have stopped the video.
    EXPECT_EQ(f.ads.Showing(), AdKind::Interstitial);
    EXPECT_TRUE(f.Video().IsLoaded()) << "the refused video is still there for later";
}

TEST(SimulatedAds, TurnedOffNothingEverFills) {
    SimulatedAdSettings settings;
    // With no delay a request would fill at once, so anything still unfilled below is due to off.
    settings.fillDelaySeconds = 0.0f;
    settings.off = true;
    // A fixture of its own, because SimulatedFixture fixes its settings; here they come in through
    // the constructor.
    struct OffFixture {
        std::vector<std::string> log;
        ListenerScenes scenes;
        double now = 0.0;
        Runtime rt;
        SimulatedAdNetwork ads;
        explicit OffFixture(SimulatedAdSettings s) : ads(rt, AdIdentifiers{}, s, [this] { return now; }) {
            rt.Provide<AdService>(&ads);
            rt.AddSystem(&ads);
            scenes.log = &log;
            rt.Registry().Register<Listener>();
            rt.SetSceneSource(&scenes);
            rt.LoadScene("Start");
        }
        ~OffFixture() { rt.Shutdown(); }
    } f(settings);
    SimulatedAdNetwork& off = f.ads;
    auto ad = off.CreateInterstitial("unit-i");
    ad->Load(off.BuildRequest());
    off.Rewarded().Load(off.BuildRequest(), "unit-r");
    // Far beyond any delay, to show that the requests are not merely slow.
    f.now = 1000.0;
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_FALSE(off.Rewarded().IsLoaded());
    EXPECT_EQ(off.Rewarded().State(), AdState::Loading) << "still waiting, as for a network that has nothing";
    ad->Show();
    off.Rewarded().Show();
    EXPECT_FALSE(off.IsShowing());
    // Gives a queued failure the chance to reach the Listener before the log is checked.
    f.rt.Frame(0.02f);
    EXPECT_TRUE(f.log.empty()) << "no failure notices either";
}
