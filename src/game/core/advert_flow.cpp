/*
 * Runs a scene's adverts through the ad service, writing what it obtains into the controller's own
 * fields. Start() must come first, since it fills in the identifiers that the later loads read,
 * and it leaves both kinds of advert loading. Each notice from the rewarded video passes a check
 * that the owner still exists, then goes either to the controller's hook or to the flow's own
 * handler. Closing the video or failing to load it leads the flow's handlers back to
 * LoadRewarded().
 */
#include "game/core/advert_flow.h"

#include <charconv>

#include "engine/platform/debug_log.h"
#include "engine/scene/runtime.h"
#include "game/core/author_refs.h"

namespace game {

namespace {

// Uses the shortest digits that read back as the same value, whatever the locale, so 10.0 gives
// "10" and 0.5 gives "0.5".
std::string Decimal(double value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

}  // namespace

engine::AdService& AdvertFlow::Ads() const { return owner_.Service<engine::AdService>(); }

void AdvertFlow::Start() {
    engine::AdService& ads = Ads();
    const engine::AdIdentifiers& ids = ads.Identifiers();
    fields_.appID = ids.appId;
    fields_.adID = ids.interstitialAdUnitId;
    fields_.adUnitId = ids.rewardedAdUnitId;

    // The identifiers are copied before this point because RequestInterstitial() reads adID and
    // LoadRewarded() reads adUnitId from the fields.
    ads.Initialize(fields_.appID);
    RequestInterstitial();
    fields_.rewardBasedVideo = &ads.Rewarded();
    LoadRewarded();
    // The rewarded video outlives the scene; the handlers reach the flow
    // through a handle on its owner that reads empty once the owner is gone.
    engine::ComponentRefBase owner(&owner_);
    engine::RewardedVideo& video = *fields_.rewardBasedVideo;
    video.OnFailedToLoad(owner_, [this, owner](engine::RewardedVideo& sender, const engine::AdFailedToLoad& args) {
        // The handle is tested before ended_, because ended_ is read through `this` and the flow
        // is a member of the controller. Once the owner is gone, that read would touch freed
        // memory.
        if (!owner.GetBase() || ended_) return;
        if (hooks_.failedToLoad)
            hooks_.failedToLoad(sender, args);
        else
            OnFailedToLoad(args);
    });
    video.OnRewarded(owner_, [this, owner](engine::RewardedVideo& sender, const engine::AdReward& args) {
        if (!owner.GetBase() || ended_) return;
        if (hooks_.rewarded)
            hooks_.rewarded(sender, args);
        else
            OnRewarded(args);
    });
    video.OnClosed(owner_, [this, owner](engine::RewardedVideo& sender) {
        if (!owner.GetBase() || ended_) return;
        if (hooks_.closed)
            hooks_.closed(sender);
        else
            OnClosed();
    });
}

void AdvertFlow::RequestInterstitial() {
    engine::AdService& ads = Ads();
    fields_.interstitial = ads.CreateInterstitial(fields_.adID);
    fields_.interstitial->Load(ads.BuildRequest());
}

void AdvertFlow::ShowInterstitial() {
    // The pointer is empty until RequestInterstitial() has run, and that case is logged just like
    // an advert that is still loading.
    if (fields_.interstitial && fields_.interstitial->IsLoaded())
        fields_.interstitial->Show();
    else
        owner_.Log().Write("Ad not loaded");
}

engine::Routine AdvertFlow::InterstitialPause() {
    Show(fields_.pleaseWait, true);
    co_await engine::Wait{kInterstitialPause};
    ShowInterstitial();
    Show(fields_.pleaseWait, false);
}

void AdvertFlow::LoadRewarded() {
    engine::AdService& ads = Ads();
    if (!fields_.rewardBasedVideo) fields_.rewardBasedVideo = &ads.Rewarded();
    fields_.rewardBasedVideo->Load(ads.BuildRequest(), fields_.adUnitId);
}

bool AdvertFlow::ShowRewarded() {
    if (fields_.rewardBasedVideo && fields_.rewardBasedVideo->IsLoaded()) {
        fields_.rewardBasedVideo->Show();
        return true;
    }
    // A call that finds nothing ready still asks for a video, so a later call may succeed.
    LoadRewarded();
    return false;
}

void AdvertFlow::OnFailedToLoad(const engine::AdFailedToLoad& args) {
    // Tested again here because a controller's hook can call this handler directly, without
    // passing through the check in Start().
    if (ended_) return;
    owner_.Log().Write("HandleRewardBasedVideoFailedToLoad event received with message: " + args.message);
    LoadRewarded();
}

void AdvertFlow::OnRewarded(const engine::AdReward& args) {
    if (ended_) return;
    owner_.Log().Write("HandleRewardBasedVideoRewarded event received for " + Decimal(args.amount) + " " + args.type);
}

void AdvertFlow::OnClosed() {
    if (!ended_) LoadRewarded();
}

}  // namespace game
