// ScriptedAdNetwork: the advert network of headless runs and tests. The
// script's `ads` lines say what is available: interstitials ready or none,
// rewarded videos ready, none, or failing with a message; `ads close` ends
// the advert on screen as a viewer who watched it to the end would. The
// availability is what holds now: "none" also withdraws an advert that was
// ready and not shown yet, "ready" fills the requests still waiting.
#pragma once
#include <string>

#include "engine/ads/ad_service.h"

namespace engine {

class ScriptedAdNetwork : public AdService {
public:
    enum class RewardedMode { Ready, None, Fail };

    explicit ScriptedAdNetwork(Runtime& runtime, AdIdentifiers ids = {});

    // `ads interstitial ready|none`
    void SetInterstitialReady(bool ready) { interstitialReady_ = ready; }
    // `ads rewarded ready|none|fail MESSAGE`. Fail fails a request that is
    // waiting (or an unshown ready video) at once, and every later request.
    void SetRewarded(RewardedMode mode, std::string failMessage = {});
    // `ads close`: false when no advert is on screen.
    bool Close();

    bool InterstitialReady() const { return interstitialReady_; }
    RewardedMode Mode() const { return mode_; }

    // What a closed rewarded video pays.
    AdReward reward{"Reward", 1.0};

protected:
    void RequestInterstitial(InterstitialAd& ad) override { Refresh(ad); }
    void RequestRewarded() override;
    void Refresh(InterstitialAd& ad) override { Fill(ad, interstitialReady_); }
    void RefreshRewarded() override;

private:
    bool interstitialReady_ = false;
    RewardedMode mode_ = RewardedMode::None;
    std::string failMessage_;
};

}  // namespace engine
