/*
 * Drives ScriptedAdNetwork, whose adverts fill, fail or wait as the test sets them, and checks the
 * resulting states, notices and trace. A Listener in the loaded scene logs notices and requests a
 * new video after a failure or a close, so one step can start the next request. Notices reach it
 * only in Frame, which is why the tests call Step between an action and the check of the log.
 */
#include <gtest/gtest.h>

#include "ads_fixture.h"

using namespace engine;
using adtest::Listener;
using adtest::ListenerScenes;

namespace {
struct ScriptedFixture {
    std::vector<std::string> log;
    ListenerScenes scenes;
    Runtime rt;
    ScriptedAdNetwork ads{rt};
    std::FILE* trace = std::tmpfile();

    ScriptedFixture() {
        rt.Provide<AdService>(&ads);
        rt.AddSystem(&ads);
        // Set before LoadScene below, because Build copies this pointer into the Listener it
        // creates.
        scenes.log = &log;
        rt.Registry().Register<Listener>();
        rt.SetSceneSource(&scenes);
        rt.GetTrace().Attach(trace);
        rt.LoadScene("Level-1");
    }
    // Shutdown comes first because the runtime still points at ads, scenes and the trace file; the
    // file is closed last.
    ~ScriptedFixture() {
        rt.Shutdown();
        std::fclose(trace);
    }
    RewardedVideo& Video() { return ads.Rewarded(); }
    void LoadVideo() { Video().Load(ads.BuildRequest(), ads.Identifiers().rewardedAdUnitId); }
    void Step() { rt.Frame(1.0f / 60.0f); }
};
}  // namespace

TEST(ScriptedAds, ReadyVideoShowsAndItsNoticesFollowTheClose) {
    ScriptedFixture f;
    f.ads.SetRewarded(ScriptedAdNetwork::RewardedMode::Ready);
    f.LoadVideo();
    EXPECT_TRUE(f.Video().IsLoaded());
    f.Video().Show();
    EXPECT_TRUE(f.ads.IsShowing());
    EXPECT_EQ(f.ads.Showing(), AdKind::Rewarded);
    EXPECT_FALSE(f.Video().IsLoaded()) << "a shown video is used up";
    f.Step();
    EXPECT_TRUE(f.log.empty()) << "nothing is raised while the video plays";
    EXPECT_TRUE(f.ads.Close());
    EXPECT_FALSE(f.ads.IsShowing());
    EXPECT_TRUE(f.log.empty()) << "notices arrive in the next frame's input stage";
    f.Step();
    EXPECT_EQ(f.log, (std::vector<std::string>{"Level-1 rewarded Reward 1", "Level-1 closed"}));
    // The closed handler asked for a new video, which is ready again.
    EXPECT_TRUE(f.Video().IsLoaded());
    EXPECT_FALSE(f.ads.Close()) << "nothing on screen";
}

// Follows the loop of failure and reload: every delivered failure makes the Listener load again,
// and that load queues the next failure. Each frame must therefore deliver exactly one, or the
// loop would never leave the frame.
TEST(ScriptedAds, FailingVideoRaisesOneFailurePerRequestWithoutSpinning) {
    ScriptedFixture f;
    f.LoadVideo();  // mode none: waits
    f.Step();
    EXPECT_TRUE(f.log.empty());
    EXPECT_FALSE(f.Video().IsLoaded());
    // Switching to fail fails the waiting request.
    f.ads.SetRewarded(ScriptedAdNetwork::RewardedMode::Fail, "No fill");
    f.Step();
    ASSERT_EQ(f.log, std::vector<std::string>{"Level-1 failed No fill"});
    // The handler reloaded at once; that request fails in the next frame, not
    // within this one.
    EXPECT_EQ(f.ads.PendingNotices(), 1u);
    f.Step();
    f.Step();
    // One failure from the switch and one from each of the two later frames; the third reload has
    // already queued a fourth.
    EXPECT_EQ(f.log.size(), 3u);
    f.ads.SetRewarded(ScriptedAdNetwork::RewardedMode::Ready);
    f.Step();  // the failure raised before the switch is still delivered
    // n is 4: the queued failure arrived in the step above, and the reload it caused was filled
    // under Ready, so the next frame adds nothing.
    const size_t n = f.log.size();
    f.Step();
    EXPECT_EQ(f.log.size(), n) << "the reload after it filled";
    EXPECT_TRUE(f.Video().IsLoaded());
    // "none" withdraws an unshown video; "ready" brings the request back.
    f.ads.SetRewarded(ScriptedAdNetwork::RewardedMode::None);
    EXPECT_FALSE(f.Video().IsLoaded());
    f.ads.SetRewarded(ScriptedAdNetwork::RewardedMode::Ready);
    EXPECT_TRUE(f.Video().IsLoaded());
}

// The video on screen and the new request share one RewardedVideo object, so closing the first
// must not reset the state of the second.
TEST(ScriptedAds, LoadAskedForWhileAVideoPlaysSurvivesItsClose) {
    ScriptedFixture f;
    f.ads.SetRewarded(ScriptedAdNetwork::RewardedMode::Ready);
    f.LoadVideo();
    f.Video().Show();
    f.ads.SetRewarded(ScriptedAdNetwork::RewardedMode::None);
    f.LoadVideo();  // waits: nothing is available now
    EXPECT_EQ(f.Video().State(), AdState::Loading);
    EXPECT_TRUE(f.ads.Close());
    EXPECT_EQ(f.Video().State(), AdState::Loading);
    f.ads.SetRewarded(ScriptedAdNetwork::RewardedMode::Ready);
    EXPECT_TRUE(f.Video().IsLoaded());
}

TEST(ScriptedAds, InterstitialFollowsTheScriptAndShowsOnce) {
    ScriptedFixture f;
    auto ad = f.ads.CreateInterstitial(f.ads.Identifiers().interstitialAdUnitId);
    EXPECT_FALSE(ad->IsLoaded()) << "never requested";
    f.ads.SetInterstitialReady(true);
    EXPECT_FALSE(ad->IsLoaded()) << "ready means a request fills, not that one exists";
    ad->Load(f.ads.BuildRequest());
    EXPECT_TRUE(ad->IsLoaded());
    f.ads.SetInterstitialReady(false);
    EXPECT_FALSE(ad->IsLoaded());
    ad->Show();
    EXPECT_FALSE(f.ads.IsShowing()) << "not loaded: nothing shows";
    // No new Load is needed: the request made earlier is still there and fills again once
    // interstitials are ready.
    f.ads.SetInterstitialReady(true);
    ad->Show();
    EXPECT_TRUE(f.ads.IsShowing());
    EXPECT_EQ(f.ads.Showing(), AdKind::Interstitial);
    // Interstitials are still set to ready here, so the refusal comes from the object having been
    // shown, not from the script.
    ad->Load(f.ads.BuildRequest());
    EXPECT_FALSE(ad->IsLoaded()) << "one interstitial object shows one advert";
    EXPECT_TRUE(f.ads.Close());
    f.Step();
    EXPECT_TRUE(f.log.empty()) << "an interstitial raises no rewarded-video notice";
    EXPECT_EQ(adtest::AdCalls(f.trace).back(), "interstitial.closed");
}

// Compares the whole trace in order, so an extra or missing call fails as well. Creating the
// Listener adds no entry, since it only subscribes; its own request appears after the close, under
// the configured unit id instead of "unit-r".
TEST(ScriptedAds, EveryCallIsTraced) {
    ScriptedFixture f;
    f.ads.Initialize(f.ads.Identifiers().appId);
    auto ad = f.ads.CreateInterstitial("unit-i");
    ad->Load(f.ads.BuildRequest());
    // Called only for its trace entry; it gives false because interstitials were not set to ready,
    // and the Show after it is traced as not loaded.
    ad->IsLoaded();
    ad->Show();
    f.ads.SetRewarded(ScriptedAdNetwork::RewardedMode::Ready);
    f.Video().Load(f.ads.BuildRequest(), "unit-r");
    f.Video().Show();
    f.ads.Close();
    f.Step();
    const std::vector<std::string> expected{
        "initialize (shardhop-app-0001)",
        "interstitial.create (unit-i)",
        "request.build",
        "interstitial.load (unit-i)",
        "interstitial.isLoaded (false)",
        "interstitial.show (not loaded)",
        "request.build",
        "rewarded.load (unit-r)",
        "rewarded.show",
        "rewarded.rewarded (Reward 1)",
        "rewarded.closed",
        "request.build",  // the listener's reload after the close
        "rewarded.load (shardhop-rewarded-0001)",
    };
    EXPECT_EQ(adtest::AdCalls(f.trace), expected);
}
