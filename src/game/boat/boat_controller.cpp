/*
 * Turns the boat's trigger contacts into level events and keeps its wake, sailing loop and crew in
 * step with its state. PlayerWater owns the movement and the isGameStarted flag; LateUpdate copies
 * that flag into Sailing, which acts only on a change. Contacts end in a pickup, in Sink or in the
 * finish, and the last two hand the listening point back to the camera before the boat goes. Sink
 * only deactivates the boat so that Revived can set it waiting again, while the finish removes it.
 */
#include "game/boat/boat_controller.h"

#include <string>

#include "engine/anim/clip_player.h"
#include "engine/platform/debug_log.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "game/boat/player_water.h"
#include "engine/store/store.h"
#include "game/core/author_refs.h"
#include "game/core/progress_keys.h"
#include "game/core/tags.h"
#include "game/level/game_controller.h"

namespace game {

void BoatController::Describe(engine::Schema<BoatController>& s) {
    s.Field("jewelSound", &BoatController::jewelSound).Required("a sound source");
    s.Field("floorSound", &BoatController::floorSound).Required("a sound source");
    s.Field("hurtSound", &BoatController::hurtSound).Required("a sound source");
    s.Field("sailingSound", &BoatController::sailingSound).Required("a sound source");
    s.Field("gameOverPoofObject", &BoatController::gameOverPoofObject).Required("cloned where the boat is wrecked");
    s.Field("splashGameOverObject", &BoatController::splashGameOverObject).Required("cloned where the boat falls out");
    s.Field("pickupStarObject", &BoatController::pickupStarObject).Required("cloned at a crystal pickup");
    s.Field("winnerGameOverObject", &BoatController::winnerGameOverObject).Required("cloned at the finish");
    s.Field("wake", &BoatController::wake).Required("shown while the boat sails");
    s.Field("crew", &BoatController::crew);
}

void BoatController::OnCreate() {
    engine::Scene& scene = GetScene();
    if (engine::Entity* gc = scene.FindWithTag(tags::kGameController)) gameController = gc->Get<GameController>();
    playerWater = GetEntity().Get<PlayerWater>();
    // The same name is tried first as a unique entity name and then as a tag, so a camera marked
    // either way is found.
    engine::Entity* cam = scene.FindByUniqueName(tags::kMainCamera);
    if (cam == nullptr) cam = scene.FindWithTag(tags::kMainCamera);
    if (cam != nullptr) mainCamListener = cam->Get<engine::AudioListener>();
    // The boat carries the listening point while it is afloat.
    if (engine::AudioListener* l = mainCamListener.Get()) l->SetEnabled(false);
    // Hidden directly rather than through Sailing(false), which would return early because
    // sailing_ already starts as false.
    Show(wake, false);
    DressCrew();
}

void BoatController::DressCrew() {
    if (crew.empty()) return;
    int32_t outfit = 0;
    // Without a store the outfit stays 0, so the first model is shown.
    if (auto* store = GetRuntime().Find<engine::KeyValueStore>()) outfit = store->GetInt(keys::kPlayerOutfit);
    // A number the shop never writes (a damaged save) leaves the crew as authored.
    if (outfit < 0 || outfit >= static_cast<int32_t>(crew.size())) {
        Log().Write("BoatController: \"PlayerOutfit\" holds " + std::to_string(outfit) + "; the crew is left as it is");
        return;
    }
    for (size_t i = 0; i < crew.size(); ++i) Show(crew[i], static_cast<int32_t>(i) == outfit);
    // The Red model is driven by clips, the others' state machines start idle.
    if (engine::Entity* worn = crew[static_cast<size_t>(outfit)].Get())
        if (engine::ClipPlayer* clips = worn->Get<engine::ClipPlayer>()) clips->Play("Idle");
}

void BoatController::Sailing(bool sailing) {
    // LateUpdate calls this every frame, so the early return keeps the loop from being started
    // again and again during one voyage.
    if (sailing == sailing_) return;
    sailing_ = sailing;
    Show(wake, sailing);
    if (engine::AudioSource* s = sailingSound.Get()) {
        if (sailing)
            s->Play();
        else
            s->Stop();
    }
}

void BoatController::LateUpdate() {
    const PlayerWater* water = playerWater.Get();
    // Polling the flag covers a start by touch and one by StartMovingPlayer alike. A boat without
    // a PlayerWater counts as not sailing.
    Sailing(water != nullptr && water->isGameStarted);
}

void BoatController::Revived() {
    // WaitForStart has to clear isGameStarted, or the next LateUpdate would switch the wake and
    // the sound back on.
    if (PlayerWater* water = playerWater.Get()) water->WaitForStart();
    Sailing(false);
}

void BoatController::Sink(engine::ComponentRef<engine::AudioSource>& sound, const engine::TemplateRef& effect,
                          bool effectTurnsWithBoat) {
    engine::Entity& self = GetEntity();
    if (engine::AudioListener* l = mainCamListener.Get()) l->SetEnabled(true);
    // Stopped here and not left to LateUpdate, because isGameStarted is still true at this point.
    Sailing(false);
    Play(sound);
    if (const engine::Template* t = effect.Get()) {
        // The wreck's poof takes the boat's rotation; the splash of a fall is cloned with a
        // position only.
        if (effectTurnsWithBoat)
            GetScene().Clone(*t, self.Position(), self.Rotation());
        else
            GetScene().Clone(*t, self.Position());
    }
    if (GameController* gc = gameController.Get()) gc->RestartLevel();
    // Deactivation comes last, after the boat's position has been used and the level told. From
    // then on OnTriggerEnter drops further contacts, so two traps touched in one step call
    // RestartLevel once.
    self.SetActive(false);
}

void BoatController::OnTriggerEnter(engine::Entity& other) {
    engine::Entity& self = GetEntity();
    // A contact in the same step as a sinking or the finish finds the boat gone.
    if (!self.ActiveInHierarchy() || self.IsRemoved()) return;

    // The tags form one chain, so a contact has a single outcome, and a volume with none of these
    // tags is ignored.
    if (other.CompareTag(tags::kJewel)) {
        if (const engine::Template* t = pickupStarObject.Get())
            GetScene().Clone(*t, self.Position() + glm::vec3(0.0f, kPickupHeight, 0.0f));
        if (GameController* gc = gameController.Get()) gc->IncreaseCrystal(1);
        Play(jewelSound);
        // The crystal is removed so that it cannot be collected again on a later pass.
        GetScene().Remove(other);
    } else if (other.CompareTag(tags::kSpikes) || other.CompareTag(tags::kEnemyProjectile) ||
               other.CompareTag(tags::kPlayerHitByEnemy)) {
        Sink(hurtSound, gameOverPoofObject, true);
    } else if (other.CompareTag(tags::kFloor)) {
        Sink(floorSound, splashGameOverObject, false);
    } else if (other.CompareTag(tags::kFinish)) {
        if (engine::AudioListener* l = mainCamListener.Get()) l->SetEnabled(true);
        Sailing(false);
        if (const engine::Template* t = winnerGameOverObject.Get())
            GetScene().Clone(*t, self.Position() + glm::vec3(0.0f, kWinnerHeight, 0.0f));
        if (GameController* gc = gameController.Get()) gc->GameOver();
        // The boat itself goes last, since its position is still needed for the winner effect.
        GetScene().Remove(self);
    }
}

}  // namespace game
