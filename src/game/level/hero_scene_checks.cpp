/*
 * Inspects a level scene and appends a message to the caller's list for each broken rule, going on
 * after a fault so that one pass can report several. CheckHeroScene looks up the tagged hero and
 * the main camera once, hands a hero that carries a PlayerController to CheckHero, and tests the
 * later rules against those same two pointers. The rules for cameras and the finish arrow apply
 * only when the scene holds the component that needs them.
 */
#include "game/level/hero_scene_checks.h"

#include "engine/audio/audio_listener.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/entity.h"
#include "engine/scene/scene.h"
#include "engine/ui/joystick.h"
#include "game/core/tags.h"
#include "game/level/arrow_finish_direction.h"
#include "game/level/camera_follow.h"
#include "game/level/camera_turn_perspective.h"
#include "game/level/level_hero.h"
#include "game/level/player_controller.h"
#include "game/level/turn_camera_script.h"

namespace game {

namespace {

// Walks up the parent chain comparing addresses, so the root counts as within itself and a null
// start gives false.
bool IsWithin(const engine::Entity* e, const engine::Entity& root) {
    for (; e != nullptr; e = e->Parent())
        if (e == &root) return true;
    return false;
}

// Null means the scene has no such component, so callers use the result both as a presence test
// and for the name in the message. With two components of one type, only the first is named.
template <class T>
const engine::Entity* FirstWith(const engine::Scene& scene) {
    const auto all = scene.ComponentsOf<const T>();
    return all.empty() ? nullptr : &all.front()->GetEntity();
}

void CheckHero(const engine::Entity& hero, const PlayerController& pc, std::vector<std::string>& problems) {
    const std::string who = "PlayerController on \"" + hero.UniqueName() + "\"";
    // This array and modelFields run in parallel: models[i] is reported as modelFields[i]. A new
    // model must go into both at the same position, and the loop bound of 6 must grow with them.
    const engine::EntityRef models[] = {pc.redObject,  pc.batObject,      pc.druidObject,
                                        pc.knightObject, pc.werewolfObject, pc.wizardObject};
    const char* modelFields[] = {"redObject", "batObject", "druidObject", "knightObject", "werewolfObject", "wizardObject"};
    // An unset model is passed over here; only one that is set and lies outside the hero's subtree
    // is reported.
    for (int i = 0; i < 6; ++i)
        if (models[i] && !IsWithin(models[i].Get(), hero))
            problems.push_back(who + ": " + modelFields[i] + " must be a child of the hero");
    struct Sound {
        const engine::ComponentRef<engine::AudioSource>* ref;
        const char* field;
    };
    // Each row keeps a reference beside its field name, so a sound added here needs no second
    // table. The rows point into pc, which outlives them.
    const Sound sounds[] = {{&pc.jewelSound, "jewelSound"},
                            {&pc.floorSound, "floorSound"},
                            {&pc.hurtSound, "hurtSound"},
                            {&pc.jumpSound, "jumpSound"},
                            {&pc.walkingSound, "walkingSound"}};
    for (const Sound& s : sounds) {
        // Deactivating the hero stops every sound on it: the death and pickup
        // sounds must sit elsewhere to be heard.
        if (*s.ref && IsWithin(s.ref->EntityOf().Get(), hero))
            problems.push_back(who + ": " + s.field + " sits on the hero; it would be cut off when the hero dies or finishes");
    }
    if (hero.Get<engine::RigidBody>() == nullptr)
        problems.push_back(who + ": the hero needs a RigidBody (gravity and the jump impulse)");
}

}  // namespace

void CheckHeroScene(const engine::Scene& scene, std::vector<std::string>& problems) {
    const engine::Entity* hero = scene.FindWithTag(tags::kPlayer);
    // Stays null both without a hero and for a hero of another kind, such as the boat, so
    // CheckHero is skipped in either case.
    const PlayerController* pc = hero ? hero->Get<PlayerController>() : nullptr;
    if (pc != nullptr) CheckHero(*hero, *pc, problems);

    const engine::Entity* camera = scene.FindByUniqueName(tags::kMainCamera);
    // A missing hero, or one without a LevelHero, is reported by CheckLevelScene, so neither is
    // repeated here.
    if (hero != nullptr && hero->Get<LevelHero>() != nullptr) {
        if (camera == nullptr)
            problems.push_back("a level needs an entity named \"MainCamera\": the hero steers by its turn");
        else if (camera->Get<engine::AudioListener>() == nullptr)
            problems.push_back("\"MainCamera\" needs an AudioListener: it hears the level while the hero is gone");
        if (scene.FindWithTag(tags::kFinish) == nullptr)
            problems.push_back("a level needs an active entity tagged \"Finish\" (the hero wins there)");
    }
    if (FirstWith<CameraFollow>(scene) != nullptr && hero == nullptr)
        problems.push_back("the follow camera needs an active entity tagged \"Player\" to follow");
    // A missing camera can be reported twice, once for the hero and once for the switcher, because
    // each message names what depends on it.
    if (const engine::Entity* e = FirstWith<CameraTurnPerspective>(scene)) {
        if (camera == nullptr || camera->Get<CameraFollow>() == nullptr)
            problems.push_back("the perspective switcher on \"" + e->UniqueName() +
                               "\" needs a \"MainCamera\" carrying a CameraFollow");
    }
    if (const engine::Entity* e = FirstWith<TurnCameraScript>(scene)) {
        const engine::Entity* joy = scene.FindWithTag(tags::kFixedJoy);
        if (joy == nullptr || joy->Get<engine::Joystick>() == nullptr)
            problems.push_back("the orbit camera on \"" + e->UniqueName() +
                               "\" needs an active entity tagged \"FixedJoy\" carrying a Joystick");
        if (hero == nullptr)
            problems.push_back("the orbit camera on \"" + e->UniqueName() + "\" needs an active entity tagged \"Player\"");
    }
    if (const engine::Entity* e = FirstWith<ArrowFinishDirection>(scene)) {
        if (scene.FindWithTag(tags::kFinish) == nullptr)
            problems.push_back("the finish arrow on \"" + e->UniqueName() + "\" needs an active entity tagged \"Finish\"");
    }
}

}  // namespace game
