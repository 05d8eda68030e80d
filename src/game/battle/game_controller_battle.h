// GameControllerBattle: the battle controller, one per battle scene on the
// entity named "GameController". It takes no part in the fight: the boss's
// death animation or the spawner's goal reports a win, the hero's last hit
// point a loss, and it runs what follows — 3 stars and the win panel, or the
// five-second revive offer and the revive on the spot — with an interstitial
// 2.25 s after every end of a battle. The revive offer and the adverts are the
// shared ReviveOffer and AdvertFlow (game/core), as in the level controller.
//
// One outcome per battle: the first of the win (the boss's killing hit, the
// spawner's goal — isWinner set) and the hero's death decides. A won battle
// pays its 3 stars once and ignores every later report, a death among them
// (the hero takes no more hits once isWinner is set, and enemies take no
// spells while the battle is over). A death stands until a revive: a win
// reported while the hero is down is ignored.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_service.h"
#include "engine/audio/audio_source.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"
#include "engine/ui/image.h"
#include "game/core/advert_flow.h"
#include "game/core/revive_offer.h"
#include "game/level/camera_follow.h"

namespace game {

class PlayerBattleMovement;
class PlayerBattle;
class BossAttacks;

class GameControllerBattle : public engine::Component {
public:
    static constexpr float kInterstitialPause = AdvertFlow::kInterstitialPause;
    static constexpr float kReviveOffer = ReviveOffer::kWindow;
    static constexpr int32_t kWinStars = 3;

    // --- advert settings, taken from the advert service on creation
    std::string appID;
    std::string adID;
    std::string adUnitId;
    engine::RewardedVideo* rewardBasedVideo = nullptr;
    std::unique_ptr<engine::InterstitialAd> interstitial;

    // --- author fields
    engine::ComponentRef<CameraFollow> cameraFollow;
    engine::EntityRef gameOverTab;
    engine::EntityRef pleaseWait;
    engine::EntityRef gameOverReviveTab;
    engine::ComponentRef<engine::Image> reviveTimer;
    engine::EntityRef playerObject;
    engine::ComponentRef<PlayerBattleMovement> playerBattleMovement;
    engine::ComponentRef<PlayerBattle> playerBattle;
    engine::EntityRef reloadButtonObject;
    engine::ComponentRef<engine::AudioSource> reviveAudio;
    engine::ComponentRef<BossAttacks> bossAttacks;
    bool isSoloEnemy = true;
    engine::ComponentRef<engine::AudioSource> winnerSound;
    engine::ComponentRef<engine::AudioSource> loserSound;

    // --- state
    // True from the end of a battle until a revive; the hero and the boss read it.
    bool isGameOver = false;
    // Set by the boss at its killing hit or by the spawner at its goal; never cleared.
    bool isWinner = false;
    bool reviveButtonPressed = false;
    bool canPressReviveButton = true;

    GameControllerBattle();
    static constexpr std::string_view kTypeName = "GameControllerBattle";
    static void Describe(engine::Schema<GameControllerBattle>& s);

    void OnCreate() override;
    void OnRemove() override;

    // The end of the battle: a win when isWinner is set, else a loss.
    void GameOver();
    engine::Routine LoadAdRoutine();
    void ShowFullAd();
    void RequestAd();
    engine::Routine WaitTimerForLoadAd();
    engine::Routine RestartTimerAd();
    engine::Routine IncreaseFill();
    // Revive button.
    void RevivePressButton();
    void RewardVideoAdButton();
    // The revive on the spot where the hero fell.
    void CheckClosestCheckpoint();
    // Reload button.
    void ReloadCurrentLevel();
    void LoadRewardBasedAd();

    void HandleRewardBasedVideoFailedToLoad(engine::RewardedVideo& sender, const engine::AdFailedToLoad& args);
    void HandleRewardBasedVideoRewarded(engine::RewardedVideo& sender, const engine::AdReward& args);
    void HandleRewardBasedVideoClosed(engine::RewardedVideo& sender);

    // What the schema cannot say of the author fields: a boss battle names its
    // boss's attack loop (for the validator and, with the schema's own
    // problems, the creation log).
    void AuthorProblems(std::vector<std::string>& problems) const;

    // The battle was won, or the hero is down and not revived yet.
    bool Won() const { return outcome_ == Outcome::kWon; }
    bool HeroDown() const { return outcome_ == Outcome::kLost; }

private:
    enum class Outcome { kFighting, kWon, kLost };
    Outcome outcome_ = Outcome::kFighting;
    AdvertFlow adverts_;
    ReviveOffer revive_;
};

}  // namespace game
