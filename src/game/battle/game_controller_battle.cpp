#include "game/battle/game_controller_battle.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/platform/debug_log.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/store/store.h"
#include "game/battle/boss_attacks.h"
#include "game/battle/player_battle.h"
#include "game/battle/player_battle_movement.h"
#include "game/core/author_refs.h"
#include "game/core/progress_keys.h"

namespace game {

namespace {

// A damaged store holding a balance near the limit must not wrap it to a debt.
int32_t AddStars(int32_t balance, int32_t stars) {
    const int64_t sum = int64_t(balance) + int64_t(stars);
    return static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

std::string Decimal(double value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

}  // namespace

void GameControllerBattle::Describe(engine::Schema<GameControllerBattle>& s) {
    s.Field("cameraFollow", &GameControllerBattle::cameraFollow);
    s.Field("gameOverTab", &GameControllerBattle::gameOverTab);
    s.Field("pleaseWait", &GameControllerBattle::pleaseWait);
    s.Field("gameOverReviveTab", &GameControllerBattle::gameOverReviveTab);
    s.Field("reviveTimer", &GameControllerBattle::reviveTimer);
    s.Field("playerObject", &GameControllerBattle::playerObject);
    s.Field("playerBattleMovement", &GameControllerBattle::playerBattleMovement);
    s.Field("playerBattle", &GameControllerBattle::playerBattle);
    s.Field("reloadButtonObject", &GameControllerBattle::reloadButtonObject);
    s.Field("reviveAudio", &GameControllerBattle::reviveAudio);
    s.Field("bossAttacks", &GameControllerBattle::bossAttacks);
    s.Field("isSoloEnemy", &GameControllerBattle::isSoloEnemy);
    s.Field("winnerSound", &GameControllerBattle::winnerSound);
    s.Field("loserSound", &GameControllerBattle::loserSound);

    s.Op("GameOver", &GameControllerBattle::GameOver);
    s.Op("ShowFullAd", &GameControllerBattle::ShowFullAd);
    s.Op("RequestAd", &GameControllerBattle::RequestAd);
    s.Op("RevivePressButton", &GameControllerBattle::RevivePressButton);
    s.Op("RewardVideoAdButton", &GameControllerBattle::RewardVideoAdButton);
    s.Op("CheckClosestCheckpoint", &GameControllerBattle::CheckClosestCheckpoint);
    s.Op("ReloadCurrentLevel", &GameControllerBattle::ReloadCurrentLevel);
    s.Op("LoadRewardBasedAd", &GameControllerBattle::LoadRewardBasedAd);
}

void GameControllerBattle::AuthorProblems(std::vector<std::string>& problems) const {
    auto need = [&problems](bool set, const char* field, const char* what) {
        if (!set) problems.push_back(std::string("GameControllerBattle.") + field + " is not set (" + what + ")");
    };
    need(bool(cameraFollow), "cameraFollow", "the battle camera, stopped at the end");
    need(bool(gameOverTab), "gameOverTab", "the win panel");
    need(bool(pleaseWait), "pleaseWait", "shown before an interstitial");
    need(bool(gameOverReviveTab), "gameOverReviveTab", "the revive panel");
    need(bool(reviveTimer), "reviveTimer", "the revive bar");
    need(bool(playerObject), "playerObject", "the hero, shown again at a revive");
    need(bool(playerBattleMovement), "playerBattleMovement", "the hero's health, refilled at a revive");
    need(bool(playerBattle), "playerBattle", "the hero's casting, cooled down at a revive");
    need(bool(reloadButtonObject), "reloadButtonObject", "the reload button");
    need(bool(reviveAudio), "reviveAudio", "played on a revive");
    need(bool(winnerSound), "winnerSound", "played on a win");
    need(bool(loserSound), "loserSound", "played on a loss");
    if (isSoloEnemy) need(bool(bossAttacks), "bossAttacks", "the boss's attack loop, restarted at a revive");
}

void GameControllerBattle::OnCreate() {
    {
        std::vector<std::string> problems;
        AuthorProblems(problems);
        for (const std::string& p : problems) Log().Write(GetScene().Name() + ": " + p);
    }
    engine::AdService& ads = Service<engine::AdService>();
    const engine::AdIdentifiers& ids = ads.Identifiers();
    appID = ids.appId;
    adID = ids.interstitialAdUnitId;
    adUnitId = ids.rewardedAdUnitId;

    ads.Initialize(appID);
    RequestAd();
    rewardBasedVideo = &ads.Rewarded();
    LoadRewardBasedAd();
    // The rewarded video outlives the battle; its handlers reach the
    // controller through a handle that reads empty once the scene is gone.
    engine::ComponentRef<GameControllerBattle> self(this);
    rewardBasedVideo->OnFailedToLoad(*this, [self](engine::RewardedVideo& v, const engine::AdFailedToLoad& a) {
        if (GameControllerBattle* gc = self.Get()) gc->HandleRewardBasedVideoFailedToLoad(v, a);
    });
    rewardBasedVideo->OnRewarded(*this, [self](engine::RewardedVideo& v, const engine::AdReward& a) {
        if (GameControllerBattle* gc = self.Get()) gc->HandleRewardBasedVideoRewarded(v, a);
    });
    rewardBasedVideo->OnClosed(*this, [self](engine::RewardedVideo& v) {
        if (GameControllerBattle* gc = self.Get()) gc->HandleRewardBasedVideoClosed(v);
    });
}

void GameControllerBattle::OnRemove() { ended_ = true; }

// ---------------------------------------------------------------- the end of a battle

void GameControllerBattle::GameOver() {
    // Every step on every call: a second report is a second end.
    isGameOver = true;
    if (CameraFollow* camera = cameraFollow.Get()) camera->isGameOverCamera = true;
    StartRoutine(LoadAdRoutine());
    if (isWinner) {
        engine::KeyValueStore& store = Service<engine::KeyValueStore>();
        store.SetInt(keys::kTotalStars, AddStars(store.GetInt(keys::kTotalStars), kWinStars));
        Play(winnerSound);
        Show(gameOverTab, true);
        return;
    }
    Play(loserSound);
    StartRoutine(WaitTimerForLoadAd());
}

engine::Routine GameControllerBattle::LoadAdRoutine() {
    Show(pleaseWait, true);
    co_await engine::Wait{kInterstitialPause};
    ShowFullAd();
    Show(pleaseWait, false);
}

void GameControllerBattle::ShowFullAd() {
    if (interstitial && interstitial->IsLoaded())
        interstitial->Show();
    else
        Log().Write("Ad not loaded");
}

void GameControllerBattle::RequestAd() {
    engine::AdService& ads = Service<engine::AdService>();
    interstitial = ads.CreateInterstitial(adID);
    interstitial->Load(ads.BuildRequest());
}

// ---------------------------------------------------------------- the revive offer

engine::Routine GameControllerBattle::WaitTimerForLoadAd() {
    co_await engine::Wait{kInterstitialPause};
    StartRoutine(RestartTimerAd());
}

engine::Routine GameControllerBattle::RestartTimerAd() {
    Show(gameOverReviveTab, true);
    SetFill(0.0f);
    reviveButtonPressed = false;
    canPressReviveButton = true;
    Show(reloadButtonObject, false);
    StartRoutine(IncreaseFill());
    co_await engine::Wait{kReviveOffer};
    if (reviveButtonPressed)
        Show(reloadButtonObject, true);
    else
        GetScene().RequestLoad(GetScene().Name());
}

engine::Routine GameControllerBattle::IncreaseFill() {
    // The fill lives in the bar's image as a 32-bit float: 250 steps of 0.004 reach 1.
    for (;;) {
        SetFill(Fill() + kFillStep);
        co_await engine::Wait{kFillWait};
        if (Fill() >= 1.0f || !canPressReviveButton) break;
    }
    canPressReviveButton = false;
}

float GameControllerBattle::Fill() const {
    const engine::Image* timer = reviveTimer.Get();
    return timer ? timer->FillAmount() : fillWithoutTimer_;
}

void GameControllerBattle::SetFill(float fill) {
    // A scene without its bar still times the offer.
    fillWithoutTimer_ = std::isnan(fill) ? 0.0f : std::clamp(fill, 0.0f, 1.0f);
    if (engine::Image* timer = reviveTimer.Get()) timer->SetFillAmount(fill);
}

void GameControllerBattle::RevivePressButton() {
    if (!canPressReviveButton) return;
    reviveButtonPressed = true;
    canPressReviveButton = false;
    SetFill(1.0f);
    RewardVideoAdButton();
}

void GameControllerBattle::RewardVideoAdButton() {
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
        rewardBasedVideo->Show();
        CheckClosestCheckpoint();
    } else {
        LoadRewardBasedAd();
    }
}

void GameControllerBattle::CheckClosestCheckpoint() {
    Show(playerObject, true);
    isGameOver = false;
    Show(gameOverReviveTab, false);
    SetFill(0.0f);
    Play(reviveAudio);
    if (PlayerBattleMovement* hero = playerBattleMovement.Get()) hero->RevivedPlayerSetHpToMax();
    // A minion battle has no boss; its reference may well be unset.
    if (isSoloEnemy) {
        if (BossAttacks* boss = bossAttacks.Get()) boss->RevivedSoResartAttackLoop();
    }
    if (CameraFollow* camera = cameraFollow.Get()) camera->isGameOverCamera = false;
    if (PlayerBattle* casting = playerBattle.Get()) casting->FillImageAfterRevive();
    // The hero's jump reset runs as this controller's routine: the death
    // stopped the hero's own routines.
    if (PlayerBattleMovement* hero = playerBattleMovement.Get()) StartRoutine(hero->ResetJump());
}

void GameControllerBattle::ReloadCurrentLevel() { GetScene().RequestLoad(GetScene().Name()); }

// ---------------------------------------------------------------- adverts

void GameControllerBattle::LoadRewardBasedAd() {
    engine::AdService& ads = Service<engine::AdService>();
    if (!rewardBasedVideo) rewardBasedVideo = &ads.Rewarded();
    rewardBasedVideo->Load(ads.BuildRequest(), adUnitId);
}

void GameControllerBattle::HandleRewardBasedVideoFailedToLoad(engine::RewardedVideo&,
                                                              const engine::AdFailedToLoad& args) {
    if (ended_) return;
    Log().Write("HandleRewardBasedVideoFailedToLoad event received with message: " + args.message);
    LoadRewardBasedAd();
}

void GameControllerBattle::HandleRewardBasedVideoRewarded(engine::RewardedVideo&, const engine::AdReward& args) {
    if (ended_) return;
    Log().Write("HandleRewardBasedVideoRewarded event received for " + Decimal(args.amount) + " " + args.type);
}

void GameControllerBattle::HandleRewardBasedVideoClosed(engine::RewardedVideo&) {
    if (ended_) return;
    LoadRewardBasedAd();
}

}  // namespace game
