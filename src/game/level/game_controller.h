// GameController: the level controller, one per level scene on the entity
// tagged "GameController". It counts the crystals, keeps the level's labels
// and star progress bar current, rates and saves a win, and runs the hero's
// death: the revive window, the revive at the nearest checkpoint, and the
// level's interstitial and rewarded-video adverts. The revive window and the
// adverts are the shared ReviveOffer and AdvertFlow (game/core); the rating is
// RateLevel (game/core/star_rating.h).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_service.h"
#include "engine/audio/audio_source.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"
#include "engine/ui/bar.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/core/advert_flow.h"
#include "game/core/revive_offer.h"
#include "game/level/camera_follow.h"

namespace engine {
class AudioListener;
class KeyValueStore;
}  // namespace engine

namespace game {

class GameController : public engine::Component {
public:
    // --- advert identifiers: the service's settings, taken when the level starts
    std::string appID;
    std::string adID;
    std::string adUnitId;
    // The service's one rewarded video (outlives the scene) and this level's
    // interstitial.
    engine::RewardedVideo* rewardBasedVideo = nullptr;
    std::unique_ptr<engine::InterstitialAd> interstitial;

    // True from a win or a death until a revive; the hero and the soundtrack read it.
    bool isGameOver = false;

    // --- author fields
    engine::ComponentRef<CameraFollow> cameraFollow;
    engine::EntityRef gameOverTab;
    engine::ComponentRef<engine::AudioSource> winnerSound;
    engine::ComponentRef<engine::AudioSource> loserSound;
    engine::EntityRef pleaseWait;
    // Found by the tag "GameOverText" when the level starts.
    engine::EntityRef gameOverTextPopUp;
    engine::ComponentRef<engine::Label> currentLevelText;
    int32_t currentLevelNumber = 0;
    engine::ComponentRef<engine::Image> gameOverStarsImage;
    // Index 0 three stars, 1 two, 2 one, 3 none.
    std::vector<engine::Picture> starSprites;
    int32_t totalCrystals = 0;
    int32_t currentCrystals = 0;
    engine::ComponentRef<engine::Label> crystalText;
    // Deaths since the last interstitial, mirrored in "LoadAdGameOverInt".
    int32_t loadAdGameOverInt = 0;
    engine::EntityRef starLeft, starVFXLeft;
    engine::EntityRef starMiddle, starVFXMiddle;
    engine::EntityRef starRight, starVFXRight;
    engine::ComponentRef<engine::Image> firstStarProgressImage;
    engine::ComponentRef<engine::Image> secondStarProgressImage;
    engine::ComponentRef<engine::Image> thirdStarProgressImage;
    engine::Picture yellowStarProgressBackground;
    engine::Picture blueStarProgressBackground;
    engine::ComponentRef<engine::Bar> starProgressSlider;
    engine::ComponentRef<engine::Image> reviveTimer;
    // The checkpoints, in the author's order (the first wins a tie).
    std::vector<engine::EntityRef> revivePoints;
    bool reviveButtonPressed = false;
    bool canPressReviveButton = true;
    // The hero, found by the tag "Player" when the level starts.
    engine::EntityRef playerObject;
    engine::EntityRef reloadButtonObject;
    engine::ComponentRef<engine::AudioSource> reviveAudio;

    // Revive window timing (the shared offer's and adverts' own).
    static constexpr float kInterstitialPause = AdvertFlow::kInterstitialPause;
    static constexpr float kReviveWindow = ReviveOffer::kWindow;
    static constexpr float kFillStep = ReviveOffer::kFillStep;
    static constexpr double kFillPace = ReviveOffer::kFillPace;
    static constexpr int32_t kDeathsPerInterstitial = 2;

    GameController();

    static constexpr std::string_view kTypeName = "GameController";
    static void Describe(engine::Schema<GameController>& s);

    void OnCreate() override;
    void OnRemove() override;

    // --- the level and the win
    void IncreaseCrystal(int32_t amount);
    void ChangeProgressBar();
    void SetCurrentLevelText();
    void GameOver();
    // Win panel button: the next level, or the menu after the last one.
    void NextLevel();
    // Win panel button: the game's app store page.
    void RateButton();
    // Home button: back to the menu.
    void ReturnToHomeScreen();

    // --- death, revive and adverts
    void RestartLevel();
    void RevivePressButton();
    void ReloadLevelIfAdNotWatched();
    void RewardVideoAdButton();
    void CheckClosestCheckpoint();
    void ShowFullAd();
    void RequestAd();
    void LoadRewardBasedAd();
    engine::Routine LoadAdRoutine();
    engine::Routine WaitTimerForLoadAd();
    engine::Routine RestartTimerAd();
    engine::Routine IncreaseFill();

    // Rewarded-video notices; they act only while this level is loaded.
    void HandleRewardBasedVideoFailedToLoad(engine::RewardedVideo& sender, const engine::AdFailedToLoad& args);
    void HandleRewardBasedVideoRewarded(engine::RewardedVideo& sender, const engine::AdReward& args);
    void HandleRewardBasedVideoClosed(engine::RewardedVideo& sender);

    // The scene that follows the level `sceneName`: "Level-" and its number
    // plus 1; empty when the name holds no level number.
    static std::string NextLevelScene(const std::string& sceneName);

    // What the schema cannot say of the author fields: four star pictures (for
    // the scene validator and, with the schema's own problems, the creation log).
    void AuthorProblems(std::vector<std::string>& problems) const;

private:
    void LoadScene(const std::string& name);
    engine::AudioListener* MainCameraListener() const;
    engine::KeyValueStore& Store() const;

    // A level is won once; a second finish contact must not pay twice.
    bool won_ = false;
    // Declared after the fields they are bound to.
    AdvertFlow adverts_;
    ReviveOffer revive_;
};

}  // namespace game
