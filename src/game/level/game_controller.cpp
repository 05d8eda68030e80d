/*
 * Runs a level from start to win or death: it counts crystals, draws the star progress, stores
 * results and decides what follows. OnCreate prepares the labels, the panels and the totals that
 * later calls rely on. A win goes through GameOver, which saves stars and the next unlock before
 * showing the panel; a death goes through RestartLevel, which opens the revive offer, now and then
 * after an interstitial. The offer and the adverts live in revive_ and adverts_, and many methods
 * here only forward to them. A revive ends in CheckClosestCheckpoint, which puts the hero back in
 * play.
 */
#include "game/level/game_controller.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/audio/audio_listener.h"
#include "engine/platform/debug_log.h"
#include "engine/services/platform_services.h"
#include "engine/scene/entity.h"
#include "engine/scene/schema.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/store/store.h"
#include "game/core/author_refs.h"
#include "game/core/progress_keys.h"
#include "game/core/star_rating.h"
#include "game/core/text_forms.h"
#include "game/core/tags.h"
#include "game/level/level_hero.h"

namespace game {

namespace {

// An unset marker is passed over, so a level that lacks one still plays.
void SetMarker(const engine::ComponentRef<engine::Image>& marker, const engine::Picture& picture) {
    if (engine::Image* image = marker.Get()) image->SetPicture(picture);
}


}  // namespace

// The hooks capture this, so the controller must stay at its address while revive_ can call them.
// The first leads to the rewarded video and from there to the revive; the second reloads the
// current scene.
GameController::GameController()
    : adverts_(*this,
               AdvertFlow::Fields{appID, adID, adUnitId, rewardBasedVideo, interstitial, pleaseWait},
               AdvertFlow::HandledBy(*this)),
      revive_(*this,
              ReviveOffer::Parts{gameOverTextPopUp, reviveTimer, reloadButtonObject, reviveButtonPressed,
                                 canPressReviveButton},
              ReviveOffer::Hooks{[this] { RewardVideoAdButton(); }, [this] { LoadScene(GetScene().Name()); }}) {}

void GameController::Describe(engine::Schema<GameController>& s) {
    s.Field("cameraFollow", &GameController::cameraFollow).Required("the follow camera, stopped on a win");
    s.Field("gameOverTab", &GameController::gameOverTab).Required("the win panel");
    s.Field("winnerSound", &GameController::winnerSound).Required("played on a win");
    s.Field("loserSound", &GameController::loserSound).Required("played on a death");
    s.Field("pleaseWait", &GameController::pleaseWait).Required("shown before an interstitial");
    s.Field("currentLevelText", &GameController::currentLevelText).Required("the level label");
    s.Field("gameOverStarsImage", &GameController::gameOverStarsImage).Required("the star picture of the win panel");
    s.Field("starSprites", &GameController::starSprites).Required("the win panel's star pictures");
    s.Field("crystalText", &GameController::crystalText).Required("the crystal count");
    s.Field("starLeft", &GameController::starLeft).Required("the left star of the win panel");
    s.Field("starVFXLeft", &GameController::starVFXLeft).Required("the left star's effect");
    s.Field("starMiddle", &GameController::starMiddle).Required("the middle star of the win panel");
    s.Field("starVFXMiddle", &GameController::starVFXMiddle).Required("the middle star's effect");
    s.Field("starRight", &GameController::starRight).Required("the right star of the win panel");
    s.Field("starVFXRight", &GameController::starVFXRight).Required("the right star's effect");
    s.Field("firstStarProgressImage", &GameController::firstStarProgressImage).Required("a marker of the star progress bar");
    s.Field("secondStarProgressImage", &GameController::secondStarProgressImage).Required("a marker of the star progress bar");
    s.Field("thirdStarProgressImage", &GameController::thirdStarProgressImage).Required("a marker of the star progress bar");
    s.Field("yellowStarProgressBackground", &GameController::yellowStarProgressBackground).Required("the marker of a star reached");
    s.Field("blueStarProgressBackground", &GameController::blueStarProgressBackground).Required("the marker of a star not reached");
    s.Field("starProgressSlider", &GameController::starProgressSlider).Required("the star progress bar");
    s.Field("reviveTimer", &GameController::reviveTimer).Required("the revive countdown image");
    s.Field("revivePoints", &GameController::revivePoints).Required("the checkpoints the hero is revived at");
    s.Field("reloadButtonObject", &GameController::reloadButtonObject).Required("the reload button");
    s.Field("reviveAudio", &GameController::reviveAudio).Required("played on a revive");

    // Buttons of the level's screens.
    s.Op("NextLevel", &GameController::NextLevel);
    s.Op("RateButton", &GameController::RateButton);
    s.Op("RevivePressButton", &GameController::RevivePressButton);
    s.Op("ReloadLevelIfAdNotWatched", &GameController::ReloadLevelIfAdNotWatched);
    s.Op("ReturnToHomeScreen", &GameController::ReturnToHomeScreen);
    // What the hero and scripts call.
    s.Op("GameOver", &GameController::GameOver);
    s.Op("RestartLevel", &GameController::RestartLevel);
    s.Op("ChangeProgressBar", &GameController::ChangeProgressBar);
    s.Op("SetCurrentLevelText", &GameController::SetCurrentLevelText);
    s.Op("RewardVideoAdButton", &GameController::RewardVideoAdButton);
    s.Op("CheckClosestCheckpoint", &GameController::CheckClosestCheckpoint);
    s.Op("ShowFullAd", &GameController::ShowFullAd);
    s.Op("RequestAd", &GameController::RequestAd);
    s.Op("LoadRewardBasedAd", &GameController::LoadRewardBasedAd);
}

engine::KeyValueStore& GameController::Store() const { return Service<engine::KeyValueStore>(); }

// GameOver uses the rating's picture number as an index into starSprites, so the order of the list
// matters as much as its length. With a shorter list, a rating beyond its end leaves the panel's
// picture as it was.
void GameController::AuthorProblems(std::vector<std::string>& problems) const {
    if (starSprites.size() < 4)
        problems.push_back("GameController.starSprites lists " + std::to_string(starSprites.size()) +
                           " pictures; it needs four: three stars, two, one, none");
}

// ---------------------------------------------------------------- level start

void GameController::OnCreate() {
    {
        // A level that lacks a field still plays as far as it can; the
        // validator reports the same lines before it ships.
        std::vector<std::string> problems;
        // A type the registry does not know skips the field check; the check of the star pictures
        // still runs.
        if (const engine::ComponentType* type = GetScene().GetRuntime().Types().TypeOf(*this))
            engine::FieldProblems(*type, *this, problems);
        AuthorProblems(problems);
        for (const std::string& p : problems) Log().Write(GetScene().Name() + ": " + p);
    }

    engine::Scene& scene = GetScene();
    std::vector<engine::Entity*> jewels;
    scene.FindAllWithTag(tags::kJewel, jewels);
    // Counted once, and before ChangeProgressBar below, which divides by it. Jewels that appear
    // later do not raise the total.
    totalCrystals = static_cast<int32_t>(jewels.size());
    if (engine::Label* label = crystalText.Get()) label->SetText(text_forms::Number(currentCrystals));
    // Kept as a handle from the start, because CheckClosestCheckpoint needs the hero at a time
    // when its death has deactivated it.
    playerObject = engine::EntityRef(scene.FindWithTag(tags::kPlayer));
    Show(gameOverTab, false);
    Store().SetText(keys::kSafe, scene.Name());
    // Carried over between levels, so deaths in different levels count toward the same
    // interstitial.
    loadAdGameOverInt = Store().GetInt(keys::kLoadAdGameOverInt);
    if (loadAdGameOverInt < 0 || loadAdGameOverInt >= kDeathsPerInterstitial) {
        // Only 0 and 1 are ever written; anything else is a damaged save.
        Log().Write("GameController: \"LoadAdGameOverInt\" holds " + std::to_string(loadAdGameOverInt) +
                    "; counting deaths from 0");
        // Mended in memory only; the next death writes the counter back to the store.
        loadAdGameOverInt = 0;
    }
    // The search finds active entities, so the popup has to be active in the scene as authored and
    // must be looked up before it is hidden here.
    gameOverTextPopUp = engine::EntityRef(scene.FindWithTag(tags::kGameOverText));
    if (!gameOverTextPopUp) Log().Write(scene.Name() + ": no active entity tagged \"GameOverText\" (the game-over popup)");
    Show(gameOverTextPopUp, false);
    SetCurrentLevelText();
    Show(reloadButtonObject, false);
    ChangeProgressBar();
    adverts_.Start();
}

// Counterpart of adverts_.Start in OnCreate.
void GameController::OnRemove() { adverts_.End(); }

// For "Level-12" the last dash splits off "12", which becomes the label's text, and
// currentLevelNumber becomes 12. A name without a dash is used whole. GameOver builds its store
// keys from currentLevelNumber, so this has to run before a win.
void GameController::SetCurrentLevelText() {
    const std::string& name = GetScene().Name();
    const size_t dash = name.rfind('-');
    const std::string numberText = dash == std::string::npos ? name : name.substr(dash + 1);
    if (std::optional<int32_t> n = keys::LevelNumber(name)) {
        currentLevelNumber = *n;
    } else {
        currentLevelNumber = 0;
        Log().Write("GameController: scene \"" + name + "\" does not end in a level number");
    }
    // The label copies the name's own text, not the number formatted anew.
    if (engine::Label* label = currentLevelText.Get()) label->SetText(text_forms::LevelTitle(numberText));
}

// ---------------------------------------------------------------- crystals and rating

void GameController::IncreaseCrystal(int32_t amount) {
    // Summed in 64 bits and clamped, since an int32 overflow would be undefined: 2147483647 plus 1
    // stays 2147483647. A negative amount lowers the count.
    const int64_t sum = int64_t(currentCrystals) + amount;
    currentCrystals = static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    if (engine::Label* label = crystalText.Get()) label->SetText(text_forms::Number(currentCrystals));
    ChangeProgressBar();
}

// Redraws everything from the two counts and keeps no state of its own. All markers go blue first
// and the reached ones then turn yellow, so the display is also right when the count has dropped.
void GameController::ChangeProgressBar() {
    const int32_t c = currentCrystals, t = totalCrystals;
    SetMarker(firstStarProgressImage, blueStarProgressBackground);
    SetMarker(secondStarProgressImage, blueStarProgressBackground);
    SetMarker(thirdStarProgressImage, blueStarProgressBackground);
    // Three of 12 crystals fill the bar to 0.25. The total of 0 is caught before the division.
    if (engine::Bar* bar = starProgressSlider.Get()) {
        bar->SetValue(0.0f);
        // A level without crystals is complete from the start: a full bar,
        // matching its three yellow markers and its three-star finish.
        bar->SetValue(t == 0 ? 1.0f : static_cast<float>(c) / static_cast<float>(t));
    }
    // The checks build on each other: a result of 2 turns the first and second marker yellow and
    // leaves the third blue.
    const int32_t yellow = ReachedStarMarkers(c, t);
    if (yellow >= 1) SetMarker(firstStarProgressImage, yellowStarProgressBackground);
    if (yellow >= 2) SetMarker(secondStarProgressImage, yellowStarProgressBackground);
    if (yellow >= 3) SetMarker(thirdStarProgressImage, yellowStarProgressBackground);
}

// This is the win; a death goes to RestartLevel.
void GameController::GameOver() {
    // Lets a level be won once only: a second call would add the stars to the total again and
    // start another interstitial pause. Unlike isGameOver, won_ is not cleared by a revive.
    if (won_) return;
    won_ = true;
    isGameOver = true;
    if (CameraFollow* camera = cameraFollow.Get()) camera->isGameOverCamera = true;
    Play(winnerSound);
    StartRoutine(LoadAdRoutine());

    engine::KeyValueStore& store = Store();
    const std::string starKey = keys::Stars(currentLevelNumber);
    // The balance is the total over all levels before this win; the new stars are added to it
    // further down.
    const int32_t balance = ReadStarCount(store, keys::kTotalStars, Log());
    const StarRating rating = RateLevel(currentCrystals, totalCrystals);
    const size_t sprite = static_cast<size_t>(rating.picture);
    // The bounds check covers a starSprites list that is too short, which OnCreate merely logs.
    if (engine::Image* image = gameOverStarsImage.Get(); image && sprite < starSprites.size())
        image->SetPicture(starSprites[sprite]);
    // Holds the result of the latest win, whereas the total below grows with each win that earns
    // stars.
    store.SetInt(starKey, rating.stars);
    // Each star and its effect follow the same flag, so they appear or stay hidden together.
    Show(starLeft, rating.left);
    Show(starVFXLeft, rating.left);
    Show(starMiddle, rating.middle);
    Show(starVFXMiddle, rating.middle);
    Show(starRight, rating.right);
    Show(starVFXRight, rating.right);
    if (rating.stars > 0) store.SetInt(keys::kTotalStars, AddStars(balance, rating.stars));
    // Winning level 7 unlocks level 8. At the largest int32 the addition would overflow, so
    // nothing is unlocked.
    if (currentLevelNumber < std::numeric_limits<int32_t>::max())
        store.SetInt(keys::Unlock(currentLevelNumber + 1), 1);
    // Shown last, when its picture and stars are already in place.
    Show(gameOverTab, true);
}

// Level number 7 leads to the scene of level 8. An empty result means there is no next level: the
// name has no number, or adding 1 to it would overflow. NextLevel treats that like a missing
// scene.
std::string GameController::NextLevelScene(const std::string& sceneName) {
    std::optional<int32_t> n = keys::LevelNumber(sceneName);
    if (!n || *n == std::numeric_limits<int32_t>::max()) return {};
    return scenes::Level(*n + 1);
}

void GameController::NextLevel() {
    const std::string& name = GetScene().Name();
    const std::string next = NextLevelScene(name);
    // Without a scene source the existence of the next scene cannot be checked, and it is
    // requested regardless.
    const engine::SceneSource* source = GetRuntime().GetSceneSource();
    if (next.empty() || (source && !source->Exists(next))) {
        // After the last level the player goes back to the menu rather than
        // to a load error.
        Log().Write("GameController: no scene " + (next.empty() ? std::string("after ") + name : next) +
                    "; back to the menu");
        LoadScene(std::string(scenes::kMenu));
        return;
    }
    LoadScene(next);
}

void GameController::RateButton() {
    if (engine::PlatformServices* platform = GetRuntime().Find<engine::PlatformServices>())
        platform->OpenStorePage();
    else
        Log().Write("GameController: no platform services to open the store page");
}

void GameController::ReturnToHomeScreen() { LoadScene(std::string(scenes::kMenu)); }

// Returns null when there is no camera or it carries no listener; the caller has to test for that.
engine::AudioListener* GameController::MainCameraListener() const {
    // The main camera by its stable name, as the hero finds it; else the
    // follow camera, which sits on the main camera.
    engine::Entity* camera = GetScene().FindByUniqueName(tags::kMainCamera);
    if (!camera && cameraFollow) camera = &cameraFollow->GetEntity();
    return camera ? camera->Get<engine::AudioListener>() : nullptr;
}

void GameController::LoadScene(const std::string& name) { GetScene().RequestLoad(name); }

// ---------------------------------------------------------------- death and revive

void GameController::RestartLevel() {
    Play(loserSound);
    isGameOver = true;
    // With two deaths per interstitial, the first raises the counter to 1 and opens the offer at
    // once. The second reaches 2, sets the counter back to 0 and puts the interstitial first.
    loadAdGameOverInt += 1;
    if (loadAdGameOverInt < kDeathsPerInterstitial) {
        Store().SetInt(keys::kLoadAdGameOverInt, loadAdGameOverInt);
        StartRoutine(RestartTimerAd());
    } else {
        loadAdGameOverInt = 0;
        // Stored before the routines start, so leaving the level during the pause does not bring
        // the same interstitial up again on the next death.
        Store().SetInt(keys::kLoadAdGameOverInt, 0);
        // Both routines run side by side: this one handles the interstitial, while the next holds
        // the revive offer back for kInterstitialPause.
        StartRoutine(LoadAdRoutine());
        StartRoutine(WaitTimerForLoadAd());
    }
}

engine::Routine GameController::LoadAdRoutine() { return adverts_.InterstitialPause(); }

engine::Routine GameController::WaitTimerForLoadAd() { return revive_.OpenAfter(kInterstitialPause); }

engine::Routine GameController::RestartTimerAd() { return revive_.Open(); }

engine::Routine GameController::IncreaseFill() { return revive_.Fill(); }

void GameController::RevivePressButton() { revive_.Press(); }

void GameController::ReloadLevelIfAdNotWatched() { LoadScene(GetScene().Name()); }

// If ShowRewarded returns false, this method revives nobody and the hero stays dead.
void GameController::RewardVideoAdButton() {
    // The revive does not wait for the video to end or for its reward.
    if (adverts_.ShowRewarded()) CheckClosestCheckpoint();
}

// Does the whole revive, not just the search: it moves the hero, wakes it, clears the death state
// and closes the offer.
void GameController::CheckClosestCheckpoint() {
    engine::Entity* hero = playerObject.Get();
    if (!hero) {
        Log().Write("GameController: no hero to revive");
        return;
    }
    // A dead hero is deactivated but keeps its position, so this is the spot where it fell.
    const glm::vec3 died = hero->Position();
    engine::Entity* best = nullptr;
    // Infinity lets the first usable checkpoint win whatever its distance.
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const engine::EntityRef& ref : revivePoints) {
        engine::Entity* point = ref.Get();
        if (!point) continue;
        const glm::vec3 d = point->Position() - died;
        // Squared distances order the same as real ones, so no root is needed: 3 and 4 units away
        // compare as 9 and 16.
        const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
        // Strictly smaller: on a tie the checkpoint listed first stays.
        if (distance < bestDistance) {
            best = point;
            bestDistance = distance;
        }
    }
    // Without a checkpoint the hero comes back where it fell rather than not at all.
    if (best) hero->SetPosition(best->Position());
    // Activated only after the move, so the hero does not come alive at the place that killed it.
    // Revived follows on the active hero.
    hero->SetActive(true);
    if (LevelHero* levelHero = hero->Get<LevelHero>()) levelHero->Revived();
    // Set by RestartLevel on the death; cleared here so that play counts as running again.
    isGameOver = false;
    revive_.Close();
    Play(reviveAudio);
    if (engine::AudioListener* listener = MainCameraListener()) listener->SetEnabled(false);
}

// ---------------------------------------------------------------- adverts

void GameController::ShowFullAd() { adverts_.ShowInterstitial(); }

void GameController::RequestAd() { adverts_.RequestInterstitial(); }

void GameController::LoadRewardBasedAd() { adverts_.LoadRewarded(); }

// The constructor names this controller as the handler of the video's events. The three handlers
// pass them back to adverts_, which keeps the advert state in one place, and ignore the video
// argument.
void GameController::HandleRewardBasedVideoFailedToLoad(engine::RewardedVideo&, const engine::AdFailedToLoad& args) {
    adverts_.OnFailedToLoad(args);
}

// No revive is started here: RewardVideoAdButton has already done that right after showing the
// video.
void GameController::HandleRewardBasedVideoRewarded(engine::RewardedVideo&, const engine::AdReward& args) {
    adverts_.OnRewarded(args);
}

void GameController::HandleRewardBasedVideoClosed(engine::RewardedVideo&) {
    adverts_.OnClosed();
}

}  // namespace game
