// AdService: the advert service interface with its interstitial and shared
// rewarded-video objects. The networks decide when a requested advert fills
// and what happens while one is on screen; this class keeps the objects'
// state, the subscriptions and the notice queue, and writes the trace.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/handle.h"
#include "engine/scene/runtime.h"

namespace engine {

class AdService;
class Component;

// The three advert identifiers; settings (ServiceSettings) with these
// defaults, which only the game's own simulated network accepts.
struct AdIdentifiers {
    std::string appId = "shardhop-app-0001";
    std::string interstitialAdUnitId = "shardhop-interstitial-0001";
    std::string rewardedAdUnitId = "shardhop-rewarded-0001";
};

// A request with default options: no targeting, no extras.
struct AdRequest {};
struct AdFailedToLoad {
    std::string message;
};
struct AdReward {
    std::string type;
    double amount = 0.0;
};

enum class AdKind { None, Interstitial, Rewarded };

// The life of one advert object.
enum class AdState {
    Idle,     // nothing requested, or the last request failed
    Loading,  // requested, not filled yet
    Loaded,   // filled and not shown
    Shown,    // shown (an interstitial stays here; a rewarded video goes back to Idle when closed)
};

// An interstitial for one ad unit. The game keeps it (one per scene); the
// service it came from must outlive it.
class InterstitialAd {
public:
    InterstitialAd(AdService& service, std::string adUnitId);
    const std::string& AdUnitId() const { return adUnitId_; }
    void Load(const AdRequest& request);
    // True only while an unshown advert is ready.
    bool IsLoaded();
    void Show();

    AdState State() const { return state_; }
    double RequestedAt() const { return requestedAt_; }

private:
    friend class AdService;
    AdService& service_;
    std::string adUnitId_;
    AdState state_ = AdState::Idle;
    double requestedAt_ = 0.0;
};

// The one rewarded-video object of the service, the same in every scene.
class RewardedVideo {
public:
    using FailedHandler = std::function<void(RewardedVideo& sender, const AdFailedToLoad& args)>;
    using RewardHandler = std::function<void(RewardedVideo& sender, const AdReward& args)>;
    using ClosedHandler = std::function<void(RewardedVideo& sender)>;

    explicit RewardedVideo(AdService& service) : service_(service) {}
    RewardedVideo(const RewardedVideo&) = delete;
    RewardedVideo& operator=(const RewardedVideo&) = delete;

    void Load(const AdRequest& request, const std::string& adUnitId);
    bool IsLoaded();
    // Starts the video; control returns at once, the notices follow later.
    void Show();

    // Subscriptions belong to `owner`: they never act once the owner's entity
    // is removed or its scene has ended.
    void OnFailedToLoad(Component& owner, FailedHandler handler);
    void OnRewarded(Component& owner, RewardHandler handler);
    void OnClosed(Component& owner, ClosedHandler handler);

    AdState State() const { return state_; }
    double RequestedAt() const { return requestedAt_; }
    const std::string& AdUnitId() const { return adUnitId_; }
    size_t SubscriptionCount() const { return subs_.size(); }

private:
    friend class AdService;
    struct Subscription {
        ComponentRefBase owner;
        uint64_t sceneGeneration = 0;
        FailedHandler failed;
        RewardHandler rewarded;
        ClosedHandler closed;
    };
    AdService& service_;
    AdState state_ = AdState::Idle;
    double requestedAt_ = 0.0;
    std::string adUnitId_;
    std::vector<Subscription> subs_;
};

class AdService : public EngineSystem {
public:
    // The app provides it (as AdService) and adds it to the frame. The
    // service must outlive the runtime's Shutdown() and every InterstitialAd.
    AdService(Runtime& runtime, AdIdentifiers ids);
    ~AdService() override;

    const AdIdentifiers& Identifiers() const { return ids_; }

    // --- the operations the game uses
    void Initialize(const std::string& appId);
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId);
    AdRequest BuildRequest();
    RewardedVideo& Rewarded() { return rewarded_; }
    bool IsInitialized() const { return initialized_; }

    // --- on screen: the frontend pauses the game while an advert shows
    bool IsShowing() const { return showing_ != AdKind::None; }
    AdKind Showing() const { return showing_; }
    double ShowStartedAt() const { return showStartedAt_; }

    // --- EngineSystem: notices are delivered in the input stage; a scene's
    // end drops its subscriptions.
    void Input() override;
    void SceneClearing() override;
    size_t PendingNotices() const { return notices_.size(); }

protected:
    // Network hooks. A load request has just been recorded (state Loading):
    // the network may fill it at once, leave it loading or fail it.
    virtual void RequestInterstitial(InterstitialAd& ad) = 0;
    virtual void RequestRewarded() = 0;
    // Called before a state is read, so time- or script-driven fills show.
    virtual void Refresh(InterstitialAd& ad) {}
    virtual void RefreshRewarded() {}
    // Seconds of the network's own clock (adverts run while the game pauses).
    virtual double Now() const { return runtime_.Clock().Time(); }

    // --- for the networks
    void Fill(InterstitialAd& ad, bool loaded);
    void FillRewarded(bool loaded);
    void FailRewarded(std::string message);
    // Ends the advert on screen; a rewarded video that was `earned` raises
    // rewarded(reward) before closed.
    void CloseShown(bool earned, const AdReward& reward);
    void TraceCall(std::string_view call, std::string_view detail = {});
    Runtime& GetRuntime() const { return runtime_; }

private:
    friend class InterstitialAd;
    friend class RewardedVideo;
    struct Notice {
        enum class Kind { FailedToLoad, Rewarded, Closed } kind;
        std::string message;
        AdReward reward;
    };
    void Show(AdKind kind);
    void Subscribe(RewardedVideo::Subscription sub);
    void Deliver(const Notice& n);

    Runtime& runtime_;
    AdIdentifiers ids_;
    RewardedVideo rewarded_;
    bool initialized_ = false;
    AdKind showing_ = AdKind::None;
    double showStartedAt_ = 0.0;
    uint64_t sceneGeneration_ = 1;
    std::vector<Notice> notices_, delivering_;
};

}  // namespace engine
