// The shared advert flow on a small controller with the scripted network:
// what it asks the service for, its interstitial pause, the rewarded video's
// show-or-request, and which notices reach whom.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ads/scripted_ad_network.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "game/core/advert_flow.h"

namespace {

// Stands in for a game controller: it owns the fields and lends them to the flow, which fills them
// in. The flow is declared last, so the fields are constructed before it and destroyed after it.
class Advertiser : public engine::Component {
public:
    std::string appID, adID, adUnitId;
    engine::RewardedVideo* rewardBasedVideo = nullptr;
    std::unique_ptr<engine::InterstitialAd> interstitial;
    engine::EntityRef pleaseWait;
    std::vector<std::string> hooked;
    // Read when the notice arrives, not when the flow is built, so a test can switch the handling
    // halfway through.
    bool hookClosed = false;
    // The hooks stand for failure, reward and closing, in that order. A null hook leaves the
    // notice to the flow's own handling, which is why failures and rewards are logged in the tests
    // below.
    game::AdvertFlow adverts{*this,
                             {appID, adID, adUnitId, rewardBasedVideo, interstitial, pleaseWait},
                             {nullptr, nullptr, [this](engine::RewardedVideo&) {
                                  // A hook replaces the flow's handling completely. To keep the
                                  // request for the next video it has to call OnClosed itself, as
                                  // it does here.
                                  if (!hookClosed) return adverts.OnClosed();
                                  hooked.push_back("closed");
                              }}};
};

struct Fixture {
    engine::Runtime rt;
    // Declared after the runtime because its constructor takes it.
    engine::ScriptedAdNetwork ads{rt};
    std::vector<std::string> log;
    Advertiser* a = nullptr;
    engine::Entity* wait = nullptr;
    Fixture() {
        rt.Provide<engine::AdService>(&ads);
        // Providing the network only lets the flow find it. As a system it also takes part in each
        // frame, and that is when loads finish and notices go out.
        rt.AddSystem(&ads);
        rt.Log().AddSink([this](std::string_view line) { log.emplace_back(line); });
        engine::Scene& s = rt.GetScene();
        a = &s.CreateEntity("Controller").Add<Advertiser>();
        wait = &s.CreateEntity("PleaseWait");
        wait->SetActive(false);
        a->pleaseWait = wait;
    }
    // Members are destroyed in reverse order, so the log would go before the runtime whose sink
    // writes to it. Shutting down here happens while all of them still exist.
    ~Fixture() { rt.Shutdown(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(1.0f / 60.0f);
    }
};

// No frame runs in this test, so both adverts are still Loading: Start only sends the requests and
// does not wait for an answer.
TEST(AdvertFlow, StartTakesTheSettingsAndAsksForBothAdverts) {
    Fixture f;
    f.a->adverts.Start();
    EXPECT_TRUE(f.ads.IsInitialized());
    EXPECT_EQ(f.a->appID, f.ads.Identifiers().appId);
    EXPECT_EQ(f.a->adID, f.ads.Identifiers().interstitialAdUnitId);
    EXPECT_EQ(f.a->adUnitId, f.ads.Identifiers().rewardedAdUnitId);
    ASSERT_NE(f.a->interstitial, nullptr);
    EXPECT_EQ(f.a->interstitial->AdUnitId(), f.a->adID);
    EXPECT_EQ(f.a->interstitial->State(), engine::AdState::Loading);
    EXPECT_EQ(f.a->rewardBasedVideo, &f.ads.Rewarded());
    EXPECT_EQ(f.ads.Rewarded().State(), engine::AdState::Loading);
    EXPECT_EQ(f.ads.Rewarded().SubscriptionCount(), 3u) << "one per notice";
}

TEST(AdvertFlow, InterstitialPauseShowsPleaseWaitThenTheAdvertOrALogLine) {
    for (bool ready : {true, false}) {
        SCOPED_TRACE(ready ? "advert ready" : "no advert");
        Fixture f;
        // Set before Start, because Start is what requests the interstitial.
        f.ads.SetInterstitialReady(ready);
        f.a->adverts.Start();
        f.Frames(1);
        // The routine runs up to its first wait inside this call, so the notice is visible before
        // another frame passes.
        f.a->StartRoutine(f.a->adverts.InterstitialPause());
        EXPECT_TRUE(f.wait->ActiveSelf());
        f.Frames(134);  // frame 135: 2.25 s not yet over
        EXPECT_TRUE(f.wait->ActiveSelf());
        EXPECT_NE(f.a->interstitial->State(), engine::AdState::Shown);
        // The routine began in frame 1 and 2.25 s are 135 frames at 60 fps, so it goes on in frame
        // 136.
        f.Frames(1);
        EXPECT_FALSE(f.wait->ActiveSelf());
        // Compared with ready in both directions: the advert must be shown when there is one and
        // must not be when there is none.
        EXPECT_EQ(f.a->interstitial->State() == engine::AdState::Shown, ready);
        EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "Ad not loaded"), ready ? 0 : 1);
    }
}

TEST(AdvertFlow, ShowRewardedShowsAReadyVideoOrAsksForOne) {
    Fixture f;
    f.ads.SetRewarded(engine::ScriptedAdNetwork::RewardedMode::None);
    f.a->adverts.Start();
    const double firstRequest = f.ads.Rewarded().RequestedAt();
    // Lets the clock move on, so that a second request gets a later time than the first.
    f.Frames(10);
    EXPECT_FALSE(f.a->adverts.ShowRewarded());
    EXPECT_GT(f.ads.Rewarded().RequestedAt(), firstRequest) << "a new request";
    EXPECT_FALSE(f.ads.IsShowing());

    // No frame runs after this switch, so ShowRewarded has to look at the video's readiness at the
    // moment of the call.
    f.ads.SetRewarded(engine::ScriptedAdNetwork::RewardedMode::Ready);
    EXPECT_TRUE(f.a->adverts.ShowRewarded());
    EXPECT_EQ(f.ads.Showing(), engine::AdKind::Rewarded);
}

TEST(AdvertFlow, NoticesLogAndAskAgainAndAHookReplacesTheFlowsOwnHandling) {
    Fixture f;
    f.ads.SetRewarded(engine::ScriptedAdNetwork::RewardedMode::Fail, "no fill");
    f.a->adverts.Start();
    f.Frames(1);
    // A failure asks again at once, which fails again next frame: no pause, no limit.
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(),
                         "HandleRewardBasedVideoFailedToLoad event received with message: no fill"),
              1);
    // Each frame delivers one failure and the flow's next request, so two more frames bring the
    // count from 1 to 3.
    f.Frames(2);
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(),
                         "HandleRewardBasedVideoFailedToLoad event received with message: no fill"),
              3);

    // The request sent after the third failure is still open, and the next frame answers it with a
    // video.
    f.ads.SetRewarded(engine::ScriptedAdNetwork::RewardedMode::Ready);
    f.Frames(1);
    f.ads.reward = {"Coins", 2.5};
    ASSERT_TRUE(f.a->adverts.ShowRewarded());
    f.ads.Close();
    // Close only queues the notices; this frame delivers them. It also completes the request made
    // on closing, hence Loaded below.
    f.Frames(1);
    EXPECT_EQ(f.log.back(), "HandleRewardBasedVideoRewarded event received for 2.5 Coins");
    EXPECT_EQ(f.ads.Rewarded().State(), engine::AdState::Loaded) << "closed: asked for the next video";

    f.a->hookClosed = true;
    ASSERT_TRUE(f.a->adverts.ShowRewarded());
    f.ads.Close();
    f.Frames(1);
    EXPECT_EQ(f.a->hooked, (std::vector<std::string>{"closed"}));
    EXPECT_EQ(f.ads.Rewarded().State(), engine::AdState::Idle) << "the hook did not ask again";
}

TEST(AdvertFlow, NoticesAfterTheOwnerIsGoneDoNothing) {
    Fixture f;
    f.ads.SetRewarded(engine::ScriptedAdNetwork::RewardedMode::Ready);
    f.a->adverts.Start();
    f.Frames(1);
    ASSERT_TRUE(f.a->adverts.ShowRewarded());
    f.ads.Close();
    // Removed between Close and the frame that delivers its notices, so they arrive with no owner
    // left. The test does not touch f.a after this.
    f.rt.GetScene().Remove(f.a->GetEntity());
    const size_t lines = f.log.size();
    f.Frames(2);
    EXPECT_EQ(f.log.size(), lines);
}

TEST(AdvertFlow, AnEndedFlowTakesNoNoticeAlsoThroughAHook) {
    // The controller's scene is being discarded (its OnRemove): a failure that
    // arrives then is neither logged nor asked for again, and a closed video
    // handed to the flow by a hook asks for nothing.
    Fixture f;
    f.ads.SetRewarded(engine::ScriptedAdNetwork::RewardedMode::Ready);
    f.a->adverts.Start();
    f.Frames(1);
    ASSERT_TRUE(f.a->adverts.ShowRewarded());
    // Unlike in the test above, the controller stays in the scene. Only End keeps the flow from
    // acting on the notices that Close sends.
    f.a->adverts.End();
    f.ads.Close();
    f.Frames(1);
    // Direct calls, as a controller's hook would make them, do not pass through the subscriptions,
    // so the flow itself must check that it has ended.
    f.a->adverts.OnClosed();
    f.a->adverts.OnFailedToLoad(engine::AdFailedToLoad{"late"});
    EXPECT_EQ(f.ads.Rewarded().State(), engine::AdState::Idle) << "nothing asked for after the end";
    // Searching backwards from position 0 can match only at the start of a line, so this counts
    // any line with the notices' common prefix, whichever notice wrote it.
    EXPECT_EQ(std::count_if(f.log.begin(), f.log.end(),
                            [](const std::string& l) { return l.rfind("HandleRewardBasedVideo", 0) == 0; }),
              0);
}

}  // namespace
