// AdvertFlow: the adverts of one level or battle scene: its interstitial and
// the advert service's one rewarded video, which outlives every scene. The
// controller keeps one as a member; the advert fields the game reads (the
// three identifiers, `rewardBasedVideo`, `interstitial`) stay in the
// controller's own fields, which the flow is bound to.
//
//   Start()          when the scene starts: copies the three identifiers from
//                    the service's settings into the fields, initialises the
//                    service with the application identifier, RequestInterstitial(),
//                    takes the shared rewarded video, LoadRewarded(), then
//                    subscribes to the video's three notices for the owner.
//   RequestInterstitial()  creates this scene's interstitial for the
//                    interstitial unit and loads it with a default request.
//                    Once per scene: a shown interstitial is not asked for again.
//   ShowInterstitial()  shows the interstitial if it is loaded; otherwise
//                    writes "Ad not loaded" to the debug log.
//   InterstitialPause()  a routine: shows `pleaseWait`, waits 2.25 s,
//                    ShowInterstitial(), hides `pleaseWait`.
//   LoadRewarded()   loads the shared rewarded video with a default request
//                    and the rewarded unit.
//   ShowRewarded()   if a rewarded video is ready, shows it and returns true
//                    at once (control does not wait for the video); otherwise
//                    LoadRewarded() and returns false.
//   Notices (each also reaches the controller's hook, if one is given, which
//   then replaces the flow's own handling):
//     failed to load: logs "HandleRewardBasedVideoFailedToLoad event received
//                    with message: " + message, then LoadRewarded() at once
//                    (no pause, no limit);
//     rewarded:      logs "HandleRewardBasedVideoRewarded event received for "
//                    + amount in decimal + " " + type; nothing else;
//     closed:        LoadRewarded().
//   Notices that arrive after the owner's entity is gone or after End() (the
//   controller's scene has ended: its OnRemove) do nothing, also when a hook
//   hands them to the flow's own handlers.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/ads/ad_service.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

class AdvertFlow {
public:
    static constexpr float kInterstitialPause = 2.25f;

    // The controller's fields the flow works on (members of the same controller).
    struct Fields {
        std::string& appID;
        std::string& adID;
        std::string& adUnitId;
        engine::RewardedVideo*& rewardBasedVideo;
        std::unique_ptr<engine::InterstitialAd>& interstitial;
        const engine::EntityRef& pleaseWait;
    };
    // The controller's named notice handlers. Each one that is set is called
    // instead of the flow's own handler of that notice; a controller's handler
    // usually does its own part and then calls the flow's (OnFailedToLoad, ...).
    struct Hooks {
        std::function<void(engine::RewardedVideo&, const engine::AdFailedToLoad&)> failedToLoad;
        std::function<void(engine::RewardedVideo&, const engine::AdReward&)> rewarded;
        std::function<void(engine::RewardedVideo&)> closed;
    };
    // The hooks of a controller whose own rewarded-video handlers take every
    // notice (the level's and the battle's).
    template <class Controller>
    static Hooks HandledBy(Controller& c) {
        return Hooks{[&c](engine::RewardedVideo& sender, const engine::AdFailedToLoad& args) {
                         c.HandleRewardBasedVideoFailedToLoad(sender, args);
                     },
                     [&c](engine::RewardedVideo& sender, const engine::AdReward& args) {
                         c.HandleRewardBasedVideoRewarded(sender, args);
                     },
                     [&c](engine::RewardedVideo& sender) { c.HandleRewardBasedVideoClosed(sender); }};
    }

    AdvertFlow(engine::Component& owner, Fields fields, Hooks hooks = {})
        : owner_(owner), fields_(fields), hooks_(std::move(hooks)) {}
    AdvertFlow(const AdvertFlow&) = delete;
    AdvertFlow& operator=(const AdvertFlow&) = delete;

    void Start();
    void RequestInterstitial();
    void ShowInterstitial();
    engine::Routine InterstitialPause();
    void LoadRewarded();
    bool ShowRewarded();

    // The owner's scene has ended: no notice does anything from now on.
    void End() { ended_ = true; }

    // The flow's own handling of each notice.
    void OnFailedToLoad(const engine::AdFailedToLoad& args);
    void OnRewarded(const engine::AdReward& args);
    void OnClosed();

private:
    engine::AdService& Ads() const;

    engine::Component& owner_;
    Fields fields_;
    Hooks hooks_;
    bool ended_ = false;
};

}  // namespace game
