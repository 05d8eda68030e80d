/*
 * Answers requests from a set availability instead of a clock: a refresh fills or withdraws the
 * advert to match it.
 */
#include "engine/ads/scripted_ad_network.h"

#include <utility>

namespace engine {

ScriptedAdNetwork::ScriptedAdNetwork(Runtime& runtime, AdIdentifiers ids) : AdService(runtime, std::move(ids)) {}

void ScriptedAdNetwork::SetRewarded(RewardedMode mode, std::string failMessage) {
    mode_ = mode;
    failMessage_ = std::move(failMessage);
    if (mode_ == RewardedMode::Fail) {
        // A ready video is withdrawn, so that it is waiting and fails now.
        FillRewarded(false);
        FailRewarded(failMessage_);
    } else {
        RefreshRewarded();
    }
}

void ScriptedAdNetwork::RequestRewarded() {
    if (mode_ == RewardedMode::Fail)
        FailRewarded(failMessage_);
    else
        RefreshRewarded();
}

void ScriptedAdNetwork::RefreshRewarded() {
    // Fail mode leaves the state alone here, because failing also queues a notice and must happen
    // once per request, not on every refresh.
    if (mode_ != RewardedMode::Fail) FillRewarded(mode_ == RewardedMode::Ready);
}

bool ScriptedAdNetwork::Close() {
    if (!IsShowing()) return false;
    // Counts as watched to the end; an interstitial ignores the reward.
    AdService::CloseShown(true, reward);
    return true;
}

}  // namespace engine
