/*
 * Settles how a battle ends and brings a fallen hero back. GameOver turns isWinner into outcome_,
 * so whoever reports a win must set that flag before the call. From kFighting the outcome goes to
 * kWon, which nothing here undoes, or to kLost, which CheckClosestCheckpoint turns back into
 * kFighting. Advert work is passed to adverts_ and the revive panel to revive_, whose hooks lead
 * back into this class for the video and the reload.
 */
#include "game/battle/game_controller_battle.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/platform/debug_log.h"
#include "engine/scene/entity.h"
#include "engine/scene/schema.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/store/store.h"
#include "game/battle/boss_attacks.h"
#include "game/battle/player_battle.h"
#include "game/battle/player_battle_movement.h"
#include "game/core/author_refs.h"
#include "game/core/progress_keys.h"
#include "game/core/star_rating.h"

namespace game {

// Both hooks capture this, so they are valid only as long as this component, which owns revive_,
// stays where it is. The first shows the video and revives the hero if that works; the second
// gives up the battle and loads the same scene again.
GameControllerBattle::GameControllerBattle()
    : adverts_(*this, AdvertFlow::Fields{appID, adID, adUnitId, rewardBasedVideo, interstitial, pleaseWait},
               AdvertFlow::HandledBy(*this)),
      revive_(*this,
              ReviveOffer::Parts{gameOverReviveTab, reviveTimer, reloadButtonObject, reviveButtonPressed,
                                 canPressReviveButton},
              ReviveOffer::Hooks{[this] { RewardVideoAdButton(); },
                                 [this] { GetScene().RequestLoad(GetScene().Name()); }}) {}

void GameControllerBattle::Describe(engine::Schema<GameControllerBattle>& s) {
    s.Field("cameraFollow", &GameControllerBattle::cameraFollow).Required("the battle camera, stopped at the end");
    s.Field("gameOverTab", &GameControllerBattle::gameOverTab).Required("the win panel");
    s.Field("pleaseWait", &GameControllerBattle::pleaseWait).Required("shown before an interstitial");
    s.Field("gameOverReviveTab", &GameControllerBattle::gameOverReviveTab).Required("the revive panel");
    s.Field("reviveTimer", &GameControllerBattle::reviveTimer).Required("the revive bar");
    s.Field("playerObject", &GameControllerBattle::playerObject).Required("the hero, shown again at a revive");
    s.Field("playerBattleMovement", &GameControllerBattle::playerBattleMovement).Required("the hero's health, refilled at a revive");
    s.Field("playerBattle", &GameControllerBattle::playerBattle).Required("the hero's casting, cooled down at a revive");
    s.Field("reloadButtonObject", &GameControllerBattle::reloadButtonObject).Required("the reload button");
    s.Field("reviveAudio", &GameControllerBattle::reviveAudio).Required("played on a revive");
    // Not marked Required, since a minion battle leaves it unset; AuthorProblems asks for it when
    // isSoloEnemy is set.
    s.Field("bossAttacks", &GameControllerBattle::bossAttacks);
    s.Field("isSoloEnemy", &GameControllerBattle::isSoloEnemy);
    s.Field("winnerSound", &GameControllerBattle::winnerSound).Required("played on a win");
    s.Field("loserSound", &GameControllerBattle::loserSound).Required("played on a loss");

    s.Op("GameOver", &GameControllerBattle::GameOver);
    s.Op("ShowFullAd", &GameControllerBattle::ShowFullAd);
    s.Op("RequestAd", &GameControllerBattle::RequestAd);
    s.Op("RevivePressButton", &GameControllerBattle::RevivePressButton);
    s.Op("RewardVideoAdButton", &GameControllerBattle::RewardVideoAdButton);
    s.Op("CheckClosestCheckpoint", &GameControllerBattle::CheckClosestCheckpoint);
    s.Op("ReloadCurrentLevel", &GameControllerBattle::ReloadCurrentLevel);
    s.Op("LoadRewardBasedAd", &GameControllerBattle::LoadRewardBasedAd);
}

// Holds the check that depends on two fields at once: bossAttacks may be unset unless isSoloEnemy
// is true. It only adds to the list, so problems found earlier stay in it.
void GameControllerBattle::AuthorProblems(std::vector<std::string>& problems) const {
    if (isSoloEnemy && !bossAttacks)
        problems.push_back("GameControllerBattle.bossAttacks must name the boss's attack loop in a boss battle "
                           "(restarted at a revive)");
}

// Problems are logged under the scene's name and do not stop the battle; the code below therefore
// still tests its references before using them.
void GameControllerBattle::OnCreate() {
    {
        std::vector<std::string> problems;
        // Without a registered type the field checks are skipped, and only the check from
        // AuthorProblems is made.
        if (const engine::ComponentType* type = GetScene().GetRuntime().Types().TypeOf(*this))
            engine::FieldProblems(*type, *this, problems);
        AuthorProblems(problems);
        for (const std::string& p : problems) Log().Write(GetScene().Name() + ": " + p);
    }
    adverts_.Start();
}

// Counterpart of the Start call in OnCreate.
void GameControllerBattle::OnRemove() { adverts_.End(); }

// ---------------------------------------------------------------- the end of a battle

void GameControllerBattle::GameOver() {
    // The first outcome stands: a won battle is paid once, whatever reports
    // follow; a death stands until the revive, a win reported meanwhile is
    // ignored.
    if (outcome_ != Outcome::kFighting) return;
    // The flag is read at this moment. If the boss has taken its killing hit and the hero's death
    // is reported before the boss's clip ends, isWinner is already true and the battle is won.
    outcome_ = isWinner ? Outcome::kWon : Outcome::kLost;
    isGameOver = true;
    if (CameraFollow* camera = cameraFollow.Get()) camera->isGameOverCamera = true;
    // Started for a win and a loss alike, before the two paths part.
    StartRoutine(LoadAdRoutine());
    if (isWinner) {
        engine::KeyValueStore& store = Service<engine::KeyValueStore>();
        store.SetInt(keys::kTotalStars, AddStars(ReadStarCount(store, keys::kTotalStars, Log()), kWinStars));
        Play(winnerSound);
        Show(gameOverTab, true);
        // Leaving here keeps the loser sound and the revive offer away from a won battle.
        return;
    }
    Play(loserSound);
    // Runs beside LoadAdRoutine from the same moment; the offer opens once kInterstitialPause has
    // passed.
    StartRoutine(WaitTimerForLoadAd());
}

engine::Routine GameControllerBattle::LoadAdRoutine() { return adverts_.InterstitialPause(); }

void GameControllerBattle::ShowFullAd() { adverts_.ShowInterstitial(); }

void GameControllerBattle::RequestAd() { adverts_.RequestInterstitial(); }

// ---------------------------------------------------------------- the revive offer

engine::Routine GameControllerBattle::WaitTimerForLoadAd() { return revive_.OpenAfter(kInterstitialPause); }

// Opens the offer at once, without the pause that WaitTimerForLoadAd puts before it.
engine::Routine GameControllerBattle::RestartTimerAd() { return revive_.Open(); }

engine::Routine GameControllerBattle::IncreaseFill() { return revive_.Fill(); }

void GameControllerBattle::RevivePressButton() { revive_.Press(); }

// When no video can be shown, nothing changes: the outcome stays kLost and the hero stays down.
void GameControllerBattle::RewardVideoAdButton() {
    // The revive does not wait for the video to end or for its reward.
    if (adverts_.ShowRewarded()) CheckClosestCheckpoint();
}

// Undoes what GameOver set for a loss, then restores the hero, the boss's loop and the casting.
// After a win, or while the fight goes on, the call does nothing.
void GameControllerBattle::CheckClosestCheckpoint() {
    // Only a fallen hero is revived.
    if (outcome_ != Outcome::kLost) return;
    // Set back first, so a second call finds kFighting and returns without another refill, and a
    // later death or win can be settled by GameOver again.
    outcome_ = Outcome::kFighting;
    Show(playerObject, true);
    isGameOver = false;
    revive_.Close();
    Play(reviveAudio);
    if (PlayerBattleMovement* hero = playerBattleMovement.Get()) hero->RevivedPlayerSetHpToMax();
    // A minion battle has no boss; its reference may well be unset.
    if (isSoloEnemy) {
        if (BossAttacks* boss = bossAttacks.Get()) boss->RevivedSoResartAttackLoop();
    }
    // Lets the camera go on after GameOver stopped it.
    if (CameraFollow* camera = cameraFollow.Get()) camera->isGameOverCamera = false;
    if (PlayerBattle* casting = playerBattle.Get()) casting->FillImageAfterRevive();
    // The hero's jump reset runs as this controller's routine: the death
    // stopped the hero's own routines.
    if (PlayerBattleMovement* hero = playerBattleMovement.Get()) StartRoutine(hero->ResetJump());
}

// Requests the running scene by its own name, as the second revive hook does.
void GameControllerBattle::ReloadCurrentLevel() { GetScene().RequestLoad(GetScene().Name()); }

// ---------------------------------------------------------------- adverts

void GameControllerBattle::LoadRewardBasedAd() { adverts_.LoadRewarded(); }

void GameControllerBattle::HandleRewardBasedVideoFailedToLoad(engine::RewardedVideo&,
                                                              const engine::AdFailedToLoad& args) {
    adverts_.OnFailedToLoad(args);
}

// The hero was already revived when the video was shown, so this handler itself changes neither
// outcome_ nor the hero.
void GameControllerBattle::HandleRewardBasedVideoRewarded(engine::RewardedVideo&, const engine::AdReward& args) {
    adverts_.OnRewarded(args);
}

void GameControllerBattle::HandleRewardBasedVideoClosed(engine::RewardedVideo&) {
    adverts_.OnClosed();
}

}  // namespace game
