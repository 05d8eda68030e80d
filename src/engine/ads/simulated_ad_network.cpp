/*
 * Fills requests and times shown adverts by comparing a clock with stored start times, so nothing
 * has to tick between calls.
 */
#include "engine/ads/simulated_ad_network.h"

#include <chrono>

namespace engine {

SimulatedAdNetwork::SimulatedAdNetwork(Runtime& runtime, AdIdentifiers ids, SimulatedAdSettings settings,
                                       TimeSource now)
    : AdService(runtime, std::move(ids)), settings_(settings), now_(std::move(now)) {
    // The default clock starts at zero on construction and is steady, so changes to the system
    // time do not affect it.
    if (!now_) {
        const auto start = std::chrono::steady_clock::now();
        now_ = [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    }
    // Passes the given delay through the setter's clamp: a negative one becomes 0, which fills a
    // request within the load call itself.
    SetFillDelay(settings_.fillDelaySeconds);
}

void SimulatedAdNetwork::Refresh(InterstitialAd& ad) {
    if (settings_.off) return;
    // A request made at 10.0 with a delay of 1.5 fills on the first refresh at or after 11.5.
    if (ad.State() == AdState::Loading && Now() >= ad.RequestedAt() + settings_.fillDelaySeconds) Fill(ad, true);
}

void SimulatedAdNetwork::RefreshRewarded() {
    if (settings_.off) return;
    const RewardedVideo& v = Rewarded();
    if (v.State() == AdState::Loading && Now() >= v.RequestedAt() + settings_.fillDelaySeconds) FillRewarded(true);
}

float SimulatedAdNetwork::SecondsLeft() const {
    if (!IsShowing()) return 0.0f;
    const float length =
        Showing() == AdKind::Rewarded ? settings_.advertSeconds : settings_.closeAfterSeconds;
    const double left = ShowStartedAt() + length - Now();
    return left > 0.0 ? static_cast<float>(left) : 0.0f;
}

float SimulatedAdNetwork::SecondsShown() const {
    if (!IsShowing()) return 0.0f;
    const double shown = Now() - ShowStartedAt();
    return shown > 0.0 ? static_cast<float>(shown) : 0.0f;
}

bool SimulatedAdNetwork::CanClose() const {
    if (!IsShowing()) return false;
    return Showing() == AdKind::Rewarded || SecondsLeft() <= 0.0f;
}

bool SimulatedAdNetwork::Close() {
    if (!CanClose()) return false;
    // Read before CloseShown, which clears the screen; after that SecondsLeft returns 0 and an
    // early close would look earned.
    const bool earned = SecondsLeft() <= 0.0f;
    CloseShown(earned, settings_.reward);
    return true;
}

}  // namespace engine
