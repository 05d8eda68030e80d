/*
 * Checks which scene's handlers receive rewarded-video notices when scenes are reloaded, replaced
 * or lose their controller. Each LoadScene builds a new Listener that subscribes to the one video
 * shared by all scenes. Closing an advert only queues its notices; a later Frame delivers them,
 * and the scene name in each log entry tells who acted.
 */
#include <gtest/gtest.h>

#include "ads_fixture.h"

using namespace engine;
using adtest::Listener;
using adtest::ListenerScenes;

namespace {
struct SceneFixture {
    std::vector<std::string> log;
    ListenerScenes scenes;
    Runtime rt;
    ScriptedAdNetwork ads{rt};
    SceneFixture() {
        rt.Provide<AdService>(&ads);
        rt.AddSystem(&ads);
        scenes.log = &log;
        rt.Registry().Register<Listener>();
        rt.SetSceneSource(&scenes);
        ads.SetRewarded(ScriptedAdNetwork::RewardedMode::Ready);
    }
    // The runtime holds pointers to ads and scenes, so it shuts down here, before members are
    // destroyed; in reverse order, ads would go before rt.
    ~SceneFixture() { rt.Shutdown(); }
    void ShowAndClose() {
        auto& v = ads.Rewarded();
        v.Load(ads.BuildRequest(), "unit-r");
        v.Show();
        ads.Close();
    }
};
}  // namespace

TEST(AdHandlers, OnlyTheLoadedScenesHandlersAct) {
    SceneFixture f;
    f.rt.LoadScene("Level-1");
    f.rt.LoadScene("Level-1");  // a reload: a fresh controller subscribes again
    f.rt.LoadScene("Level-2");
    // Three loads subscribed nine handlers in total; the six from the two replaced scenes no
    // longer count.
    EXPECT_EQ(f.ads.Rewarded().SubscriptionCount(), 3u) << "one controller's three handlers";
    f.ShowAndClose();
    f.rt.Frame(0.02f);
    EXPECT_EQ(f.log, (std::vector<std::string>{"Level-2 rewarded Reward 1", "Level-2 closed"}));
}

TEST(AdHandlers, NoticesRaisedInAnEndedSceneReachNoneOfItsHandlers) {
    SceneFixture f;
    f.rt.LoadScene("Level-1");
    f.ShowAndClose();  // queued while Level-1 is loaded
    f.rt.GetScene().RequestLoad("Start");
    f.rt.Frame(0.02f);  // delivered to Level-1 at the start of this frame
    EXPECT_EQ(f.log, (std::vector<std::string>{"Level-1 rewarded Reward 1", "Level-1 closed"}));
    f.log.clear();

    // Now queued in Level-1's last frame, delivered after "Start" loaded.
    f.ShowAndClose();
    f.rt.GetScene().RequestLoad("Start");
    f.rt.Frame(0.02f);
    f.rt.Frame(0.02f);
    EXPECT_EQ(f.log, (std::vector<std::string>{"Start rewarded Reward 1", "Start closed"}));
}

TEST(AdHandlers, HandlersOfARemovedOwnerNeverAct) {
    SceneFixture f;
    f.rt.LoadScene("Start");
    Entity* menu = f.rt.GetScene().FindByUniqueName("GameController");
    ASSERT_NE(menu, nullptr);
    // Removal comes before the notices are queued, so delivery finds no living owner.
    f.rt.GetScene().Remove(*menu);
    f.ShowAndClose();
    f.rt.Frame(0.02f);
    EXPECT_TRUE(f.log.empty());
    EXPECT_EQ(f.ads.Rewarded().SubscriptionCount(), 0u) << "dead subscriptions are dropped";
}
