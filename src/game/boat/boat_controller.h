// BoatController: the boat hero's side of the level, beside its PlayerWater on
// the entity tagged "Player". It turns the boat's trigger contacts into game
// events the way the walking hero does: a crystal ("Jewel") is collected, the
// finish wins the level, and a trap ("Spikes"), an enemy's shot
// ("EnemyProjectile"), an enemy's volume ("PlayerHitByEnemy") or the level's
// floor ("Floor", what lies below a fall) sinks the boat and calls the level
// controller's RestartLevel. A revive (the level controller's, at the nearest
// checkpoint) leaves the boat waiting for a touch again. The wake shows while
// the boat sails. The crew is the hero the player wears (the outfit numbered
// by "PlayerOutfit", the others hidden), standing idle on deck. The main camera's listener is off while the boat carries
// the listening point and on once it sinks or finishes.
#pragma once
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"
#include "engine/scene/template.h"
#include "game/level/level_hero.h"

namespace game {

class GameController;
class PlayerWater;

class BoatController : public engine::Component, public LevelHero {
public:
    static constexpr float kPickupHeight = 2.25f;
    static constexpr float kWinnerHeight = 3.25f;

    // --- author fields
    engine::ComponentRef<engine::AudioSource> jewelSound, floorSound, hurtSound;
    // Loops while the boat sails.
    engine::ComponentRef<engine::AudioSource> sailingSound;
    engine::TemplateRef gameOverPoofObject;
    engine::TemplateRef splashGameOverObject;
    engine::TemplateRef pickupStarObject;
    engine::TemplateRef winnerGameOverObject;
    // Shown while the boat sails.
    engine::EntityRef wake;
    // The six outfit models on deck, in outfit order (Red, Bat, Druid,
    // Knight, Werewolf, Wizard); may be left empty.
    std::vector<engine::EntityRef> crew;

    // --- state
    engine::ComponentRef<PlayerWater> playerWater;
    engine::ComponentRef<GameController> gameController;
    engine::ComponentRef<engine::AudioListener> mainCamListener;

    static constexpr std::string_view kTypeName = "BoatController";
    static void Describe(engine::Schema<BoatController>& s);

    void OnCreate() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Entity& other) override;

    // LevelHero: back at a checkpoint, the boat waits for a touch again.
    void Revived() override;

private:
    void Sink(engine::ComponentRef<engine::AudioSource>& sound, const engine::TemplateRef& effect,
              bool effectTurnsWithBoat);
    void Sailing(bool sailing);
    void DressCrew();
    bool sailing_ = false;
};

}  // namespace game
