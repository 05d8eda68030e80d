// SimulatedAdNetwork: the game's own local advert network. A request fills
// after a settable delay; a shown advert is a full-screen card with a
// countdown and a close button that the frontend draws while IsShowing() and
// the game is paused. Closing a rewarded video after its countdown raises
// rewarded then closed; closing it early raises closed only (no reward).
#pragma once
#include <functional>

#include "engine/ads/ad_service.h"

namespace engine {

struct SimulatedAdSettings {
    // Seconds from a load request until the advert is ready.
    float fillDelaySeconds = 1.5f;
    // Length of the countdown of a shown advert.
    float advertSeconds = 5.0f;
    AdReward reward{"Reward", 1.0};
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
    // Seconds left on the countdown (0 when done or nothing is shown).
    float SecondsLeft() const;
    // An interstitial can be closed once its countdown is over; a rewarded
    // video at any time (early closes forfeit the reward).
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
