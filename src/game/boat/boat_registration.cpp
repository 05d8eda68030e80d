/*
 * Registers the two boat components and supplies the validator's checks for levels that use them.
 * CheckBoatScene visits each PlayerWater and each BoatController separately, so a missing partner
 * is noticed from whichever of the two is present. Problems are appended as text and nothing in
 * the scene is changed.
 */
#include "game/boat/boat_registration.h"

#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/entity.h"
#include "engine/scene/scene.h"
#include "engine/scene/schema.h"
#include "game/boat/boat_controller.h"
#include "game/boat/player_water.h"
#include "game/core/tags.h"

namespace game {

void RegisterBoatComponents(engine::ComponentRegistry& registry) {
    registry.Register<PlayerWater>();
    registry.Register<BoatController>();
}

namespace {

// Climbs the parent chain from e, which itself counts as within. A null e, as from an empty
// reference, gives false.
bool IsWithin(const engine::Entity* e, const engine::Entity& root) {
    for (; e != nullptr; e = e->Parent())
        if (e == &root) return true;
    return false;
}

void CheckSailing(const engine::Entity& boat, const PlayerWater& water, std::vector<std::string>& problems) {
    const std::string who = "PlayerWater on \"" + boat.UniqueName() + "\"";
    // Unset references pass here because Describe already marks them as required. The mover must
    // sit on the boat itself, while the body below may also be a descendant of any depth.
    if (water.characterController && water.characterController.EntityOf().Get() != &boat)
        problems.push_back(who + ": characterController must be the boat's own CharacterMover");
    if (water.playerBody && !IsWithin(water.playerBody.Get(), boat))
        problems.push_back(who + ": playerBody must be the boat or one of its children");
    if (boat.Get<engine::RigidBody>() != nullptr)
        problems.push_back(who + ": the boat moves through its CharacterMover; a RigidBody on it would fight the moves");
    if (boat.Get<BoatController>() == nullptr)
        problems.push_back(who + ": the boat needs a BoatController beside it (contacts, the level, the revive)");
}

void CheckContacts(const engine::Entity& boat, const BoatController& bc, std::vector<std::string>& problems) {
    const std::string who = "BoatController on \"" + boat.UniqueName() + "\"";
    if (boat.Get<PlayerWater>() == nullptr)
        problems.push_back(who + ": the boat needs a PlayerWater beside it (the sailing)");
    struct Sound {
        const engine::ComponentRef<engine::AudioSource>* ref;
        const char* field;
    };
    // Each reference is paired with its field name so that the message can say which sound is
    // misplaced.
    const Sound sounds[] = {{&bc.jewelSound, "jewelSound"}, {&bc.floorSound, "floorSound"}, {&bc.hurtSound, "hurtSound"},
                            {&bc.sailingSound, "sailingSound"}};
    for (const Sound& s : sounds) {
        // Sink deactivates the boat right after playing a sound, so a source on the boat or on
        // anything below it would fall silent with it.
        if (*s.ref && IsWithin(s.ref->EntityOf().Get(), boat))
            problems.push_back(who + ": " + s.field + " sits on the boat; it would be cut off when the boat sinks or finishes");
    }
}

}  // namespace

void CheckBoatScene(const engine::Scene& scene, std::vector<std::string>& problems) {
    // A level without a boat has neither component, so both loops are empty and no problem is
    // reported.
    for (const PlayerWater* water : scene.ComponentsOf<const PlayerWater>()) CheckSailing(water->GetEntity(), *water, problems);
    for (const BoatController* bc : scene.ComponentsOf<const BoatController>()) CheckContacts(bc->GetEntity(), *bc, problems);
}

void RegisterBoatSceneChecks(engine::SceneChecks& checks) {
    checks.Add(std::string(scenes::kLevelPrefix), CheckBoatScene);
}

}  // namespace game
