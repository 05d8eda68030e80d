// SimulatedAdNetwork: the game's own local advert network. A request fills
// after a settable delay; a shown advert is a full-screen card that the
// frontend draws while IsShowing() and the game is paused. An interstitial
// gets its close button after a short wait; a rewarded video runs a countdown
// and can be closed at any time: closed after the countdown it raises
// rewarded then closed, closed early only closed (no reward).
#pragma once
#include <functional>

#include "engine/ads/ad_service.h"

namespace engine {

struct SimulatedAdSettings {
    // Seconds from a load request until the advert is ready.
    float fillDelaySeconds = 1.5f;
    // Length of a rewarded video's countdown.
    float advertSeconds = 3.0f;
    AdReward reward{"Reward", 1.0};
    // Seconds an interstitial is on screen before it can be closed.
    float closeAfterSeconds = 1.0f;
    // Turned off (a desktop player's choice): no request ever fills, so the
    // game plays exactly as it does when no advert is loaded.
    bool off = false;
};

class SimulatedAdNetwork : public AdService {
public:
    // Seconds of a clock that runs while the game is paused (real time).
    using TimeSource = std::function<double()>;

    // Without a time source the network uses a steady real-time clock.
    SimulatedAdNetwork(Runtime& runtime, AdIdentifiers ids, SimulatedAdSettings settings = {},
                       TimeSource now = {});

    void SetFillDelay(float seconds) { settings_.fillDelaySeconds = seconds < 0.0f ? 0.0f : seconds; }
    const SimulatedAdSettings& Settings() const { return settings_; }

    // --- the card on screen
    // Seconds left until the reward (a rewarded video) or until the close
    // button (an interstitial); 0 when done or nothing is shown.
    float SecondsLeft() const;
    // Seconds the advert on screen has been shown (0 when none is).
    float SecondsShown() const;
    // An interstitial can be closed once its wait is over; a rewarded video
    // at any time (early closes forfeit the reward).
    bool CanClose() const;
    // The card's close button. False when nothing is on screen or the
    // interstitial's countdown still runs.
    bool Close();

protected:
    void RequestInterstitial(InterstitialAd& ad) override { Refresh(ad); }
    void RequestRewarded() override { RefreshRewarded(); }
    void Refresh(InterstitialAd& ad) override;
    void RefreshRewarded() override;
    double Now() const override { return now_(); }

private:
    SimulatedAdSettings settings_;
    TimeSource now_;
};

}  // namespace engine
