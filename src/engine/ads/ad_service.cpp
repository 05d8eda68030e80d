/*
 * Keeps the state of adverts while a derived network decides when requests fill. Load, IsLoaded
 * and Show first refresh the advert's state through a network hook, then act on it and write a
 * trace event. A shown advert occupies the service until CloseShown. What happens to the rewarded
 * video is queued as notices, which Input later hands to the subscribed handlers. A scene counter
 * stamped on each subscription ties it to the scene that made it.
 */
#include "engine/ads/ad_service.h"

#include <cstdio>
#include <utility>

#include "engine/scene/component.h"

namespace engine {

namespace {
// %g drops trailing zeros, so an amount of 1.0 is traced as "1" and 2.5 as "2.5".
std::string FormatAmount(double amount) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", amount);
    return buf;
}
}  // namespace

// ---------------------------------------------------------------- interstitial

InterstitialAd::InterstitialAd(AdService& service, std::string adUnitId)
    : service_(service), adUnitId_(std::move(adUnitId)) {}

void InterstitialAd::Load(const AdRequest&) {
    service_.Refresh(*this);
    if (state_ == AdState::Shown) {
        // One object shows one advert; a new one is needed for the next.
        service_.TraceCall("interstitial.load", "already shown");
        return;
    }
    if (state_ == AdState::Loaded) {
        service_.TraceCall("interstitial.load", "already loaded");
        return;
    }
    service_.TraceCall("interstitial.load", adUnitId_);
    // State and time are set before the request goes out because the network may answer inside the
    // call: Fill ignores an Idle advert, and a timed network counts its delay from requestedAt_.
    state_ = AdState::Loading;
    requestedAt_ = service_.Now();
    service_.RequestInterstitial(*this);
}

bool InterstitialAd::IsLoaded() {
    // The refresh can change the answer in either direction: a waiting request may have filled
    // since the last call, or a ready advert may have been withdrawn.
    service_.Refresh(*this);
    const bool loaded = state_ == AdState::Loaded;
    service_.TraceCall("interstitial.isLoaded", loaded ? "true" : "false");
    return loaded;
}

void InterstitialAd::Show() {
    service_.Refresh(*this);
    if (state_ != AdState::Loaded) {
        service_.TraceCall("interstitial.show", "not loaded");
        return;
    }
    // Both kinds share the single showing_ slot, so a second Show would overwrite the kind and
    // start time of the advert on screen. The refused advert stays Loaded and can be shown later.
    if (service_.IsShowing()) {
        service_.TraceCall("interstitial.show", "another advert is on screen");
        return;
    }
    service_.TraceCall("interstitial.show");
    state_ = AdState::Shown;
    service_.Show(AdKind::Interstitial);
}

// ---------------------------------------------------------------- rewarded video

void RewardedVideo::Load(const AdRequest&, const std::string& adUnitId) {
    service_.RefreshRewarded();
    // Only a ready video of the same unit is kept; another unit id replaces it. A repeated load
    // while Loading restarts the wait, and a load while Shown moves the state to Loading although
    // the video is still on screen.
    if (state_ == AdState::Loaded && adUnitId == adUnitId_) {
        service_.TraceCall("rewarded.load", "already loaded");
        return;
    }
    service_.TraceCall("rewarded.load", adUnitId);
    adUnitId_ = adUnitId;
    state_ = AdState::Loading;
    requestedAt_ = service_.Now();
    service_.RequestRewarded();
}

bool RewardedVideo::IsLoaded() {
    service_.RefreshRewarded();
    const bool loaded = state_ == AdState::Loaded;
    service_.TraceCall("rewarded.isLoaded", loaded ? "true" : "false");
    return loaded;
}

void RewardedVideo::Show() {
    service_.RefreshRewarded();
    if (state_ != AdState::Loaded) {
        service_.TraceCall("rewarded.show", "not loaded");
        return;
    }
    if (service_.IsShowing()) {
        service_.TraceCall("rewarded.show", "another advert is on screen");
        return;
    }
    service_.TraceCall("rewarded.show");
    state_ = AdState::Shown;
    service_.Show(AdKind::Rewarded);
}

// Each subscription carries one handler and leaves the other two empty, which is how Deliver tells
// what it listens for. The owner is held as a reference that Deliver can test, so a removed
// component is skipped.
void RewardedVideo::OnFailedToLoad(Component& owner, FailedHandler handler) {
    Subscription s;
    s.owner = ComponentRefBase(&owner);
    s.failed = std::move(handler);
    service_.Subscribe(std::move(s));
}

void RewardedVideo::OnRewarded(Component& owner, RewardHandler handler) {
    Subscription s;
    s.owner = ComponentRefBase(&owner);
    s.rewarded = std::move(handler);
    service_.Subscribe(std::move(s));
}

void RewardedVideo::OnClosed(Component& owner, ClosedHandler handler) {
    Subscription s;
    s.owner = ComponentRefBase(&owner);
    s.closed = std::move(handler);
    service_.Subscribe(std::move(s));
}

// ---------------------------------------------------------------- service

AdService::AdService(Runtime& runtime, AdIdentifiers ids)
    : runtime_(runtime), ids_(std::move(ids)), rewarded_(*this) {}

AdService::~AdService() = default;

void AdService::Initialize(const std::string& appId) {
    TraceCall("initialize", appId);
    initialized_ = true;
}

std::unique_ptr<InterstitialAd> AdService::CreateInterstitial(const std::string& adUnitId) {
    TraceCall("interstitial.create", adUnitId);
    return std::make_unique<InterstitialAd>(*this, adUnitId);
}

AdRequest AdService::BuildRequest() {
    TraceCall("request.build");
    return AdRequest{};
}

void AdService::Show(AdKind kind) {
    showing_ = kind;
    // Uses the network's clock, the same one that later measures how long the advert has been up.
    showStartedAt_ = Now();
}

void AdService::Subscribe(RewardedVideo::Subscription sub) {
    // The stamp is set here and not by the callers, so it always matches the scene counter at the
    // moment of subscribing.
    sub.sceneGeneration = sceneGeneration_;
    rewarded_.subs_.push_back(std::move(sub));
}

// Idle and Shown adverts are left alone, so a network may call this on every refresh. Passing
// false turns Loaded back into Loading: the request stays open and can fill again without a new
// Load.
void AdService::Fill(InterstitialAd& ad, bool loaded) {
    if (ad.state_ == AdState::Loading || ad.state_ == AdState::Loaded)
        ad.state_ = loaded ? AdState::Loaded : AdState::Loading;
}

void AdService::FillRewarded(bool loaded) {
    if (rewarded_.state_ == AdState::Loading || rewarded_.state_ == AdState::Loaded)
        rewarded_.state_ = loaded ? AdState::Loaded : AdState::Loading;
}

void AdService::FailRewarded(std::string message) {
    // Only a waiting request can fail; otherwise no notice is queued. Going back to Idle lets a
    // handler ask for a new load.
    if (rewarded_.state_ != AdState::Loading) return;
    rewarded_.state_ = AdState::Idle;
    notices_.push_back({Notice::Kind::FailedToLoad, std::move(message), {}});
}

// Frees the screen slot first, then settles the advert by its kind. An interstitial keeps its
// Shown state, so that object cannot be loaded again. With nothing on screen the call has no
// effect.
void AdService::CloseShown(bool earned, const AdReward& reward) {
    const AdKind kind = showing_;
    showing_ = AdKind::None;
    if (kind == AdKind::Interstitial) {
        TraceCall("interstitial.closed");
    } else if (kind == AdKind::Rewarded) {
        // A load asked for while the video played stays asked for.
        if (rewarded_.state_ == AdState::Shown) rewarded_.state_ = AdState::Idle;
        // Notices are delivered in queue order, so the reward reaches the game before the closed
        // notice.
        if (earned) notices_.push_back({Notice::Kind::Rewarded, {}, reward});
        notices_.push_back({Notice::Kind::Closed, {}, {}});
    }
}

void AdService::TraceCall(std::string_view call, std::string_view detail) {
    auto ev = runtime_.GetTrace().Emit("ad");
    ev.Str("call", call);
    if (!detail.empty()) ev.Str("detail", detail);
}

// Traces the notice even if nobody is subscribed, then calls the matching handlers in the order
// they subscribed.
void AdService::Deliver(const Notice& n) {
    switch (n.kind) {
        case Notice::Kind::FailedToLoad: TraceCall("rewarded.failedToLoad", n.message); break;
        case Notice::Kind::Rewarded: TraceCall("rewarded.rewarded", n.reward.type + " " + FormatAmount(n.reward.amount)); break;
        case Notice::Kind::Closed: TraceCall("rewarded.closed"); break;
    }
    // Handlers may subscribe more (a scene loaded by one) - walk by index
    // over the subscriptions that existed when the notice arrived.
    const size_t count = rewarded_.subs_.size();
    // A handler that ends the scene empties the list, and the next scene may fill the same indices
    // at once. Comparing with this saved value stops the walk before it calls those newcomers for
    // the current notice.
    const uint64_t generation = sceneGeneration_;
    for (size_t i = 0; i < count && i < rewarded_.subs_.size(); ++i) {
        if (sceneGeneration_ != generation) break;  // a handler ended the scene
        RewardedVideo::Subscription& s = rewarded_.subs_[i];
        // Removed owners are only skipped here, since erasing would shift the indices during the
        // walk; Input erases them afterwards.
        if (s.sceneGeneration != sceneGeneration_ || !s.owner.GetBase()) continue;
        switch (n.kind) {
            case Notice::Kind::FailedToLoad:
                if (s.failed) {
                    auto h = s.failed;  // the vector may grow inside the call
                    h(rewarded_, AdFailedToLoad{n.message});
                }
                break;
            case Notice::Kind::Rewarded:
                if (s.rewarded) {
                    auto h = s.rewarded;
                    h(rewarded_, n.reward);
                }
                break;
            case Notice::Kind::Closed:
                if (s.closed) {
                    auto h = s.closed;
                    h(rewarded_);
                }
                break;
        }
    }
}

void AdService::Input() {
    // Notices raised while these are handled (a failed reload) wait for the
    // next frame, so a network that always fails cannot spin within a frame.
    delivering_.swap(notices_);
    // Iterates the swapped-out list, so notices queued by a handler go into notices_ and cannot
    // invalidate this loop.
    for (const Notice& n : delivering_) Deliver(n);
    delivering_.clear();
    // Subscriptions of removed owners are of no more use.
    std::erase_if(rewarded_.subs_, [](const RewardedVideo::Subscription& s) { return !s.owner.GetBase(); });
}

// Raising the counter also tells a Deliver that is still running to stop. Queued notices are kept,
// so they go to whoever is subscribed when they are delivered.
void AdService::SceneClearing() {
    // The rewarded video outlives the scene; its handlers do not.
    ++sceneGeneration_;
    rewarded_.subs_.clear();
}

}  // namespace engine
