/*
 * Registers the hazard components and validates their setup in a level. CheckHazardScene looks at
 * references and trigger colliders, while CheckHazardAnimations compares the animators with the
 * triggers and events the components rely on. Both go through the scene's entities, read them
 * without changing them, and add messages that start with the text from Who.
 */
#include "game/hazards/hazards_registration.h"

#include "engine/scene/entity.h"
#include "engine/scene/scene.h"
#include "engine/scene/schema.h"
#include "game/core/animation_checks.h"
#include "game/hazards/crate_script.h"
#include "game/hazards/destroy_timer.h"
#include "game/hazards/door_button.h"
#include "game/hazards/drop_material_platform.h"
#include "game/hazards/obstacle_movement_script.h"
#include "game/hazards/rotator.h"
#include "game/hazards/slinking_obstacle.h"
#include "game/hazards/trap_audio.h"
#include "game/hazards/wheel_controller.h"

namespace game {

void RegisterHazardComponents(engine::ComponentRegistry& registry) {
    registry.Register<ObstacleMovementScript>("ObstacleMovementScript");
    registry.Register<SlinkingObstacle>("SlinkingObstacle");
    registry.Register<DropMaterialPlatform>("DropMaterialPlatform");
    registry.Register<DoorButton>("DoorButton");
    registry.Register<CrateScript>("CrateScript");
    registry.Register<DestroyTimer>("DestroyTimer");
    registry.Register<Rotator>("Rotator");
    registry.Register<WheelController>("WheelController");
    registry.Register<TrapAudio>("TrapAudio");
}

void CheckHazardScene(const engine::Scene& scene, std::vector<std::string>& problems) {
    scene.ForEachEntity([&](const engine::Entity& e) {
        const std::string who = Who(e);
        // Get gives null when the entity lacks the component, so each test here applies only to
        // entities that carry it.
        if (const auto* m = e.Get<ObstacleMovementScript>()) m->AuthorProblems(who, problems);
        // The platform and the button start from OnTriggerEnter, so without a trigger they would
        // never react. CrateScript is not in this list because it has no trigger handler of its
        // own; its ExplodeCrate is called from outside.
        const bool touched = e.Get<SlinkingObstacle>() || e.Get<DropMaterialPlatform>() || e.Get<DoorButton>();
        if (touched && !HasOwnTrigger(e))
            problems.push_back(who + " reacts to the hero's touch but has no trigger collider of its own");
        // The button's two animators are left to CheckHazardAnimations, which needs the library to
        // judge them.
        if (const auto* d = e.Get<DoorButton>()) {
            if (!d->doorObject) problems.push_back(who + ": DoorButton.doorObject is not set (the door it opens)");
            if (!d->buttonHitAudio) problems.push_back(who + ": DoorButton.buttonHitAudio is not set");
            if (!d->doorSlideAudio) problems.push_back(who + ": DoorButton.doorSlideAudio is not set");
        }
        // The null test has to come first, as && then stops before dropAudio is read on an entity
        // without a platform.
        if (const auto* p = e.Get<DropMaterialPlatform>(); p != nullptr && !p->dropAudio)
            problems.push_back(who + ": DropMaterialPlatform.dropAudio is not set");
        if (const auto* s = e.Get<SlinkingObstacle>(); s != nullptr && !s->shrinkAudio)
            problems.push_back(who + ": SlinkingObstacle.shrinkAudio is not set");
        if (const auto* t = e.Get<TrapAudio>(); t != nullptr && !t->trapAudio)
            problems.push_back(who + ": TrapAudio.trapAudio is not set");
        // ExplodeCrate skips whichever of these is unset and still removes the crate, so in play
        // the mistake would show only as a missing explosion or a crystal not set free.
        if (const auto* c = e.Get<CrateScript>()) {
            if (!c->jewelObject) problems.push_back(who + ": CrateScript.jewelObject is not set (the crystal inside)");
            if (!c->explosionEffect) problems.push_back(who + ": CrateScript.explosionEffect is not set");
        }
    });
}

void CheckHazardAnimations(const engine::Scene& scene, engine::AnimationLibrary& library,
                           std::vector<std::string>& problems) {
    scene.ForEachEntity([&](const engine::Entity& e) {
        const std::string who = Who(e);
        // The first list holds the triggers the component sets, the last the methods its clips
        // must call. Without PlayerHasTouchedToFalse, hasTouched would stay true and the platform
        // would fall only once.
        if (const auto* p = e.Get<DropMaterialPlatform>())
            CheckAnimatorNeeds(p->animator, library, who, "DropMaterialPlatform.animator",
                               {{"Drop", "Up"}, {}, {"PlayDropAudio", "PlayerHasTouchedToFalse"}}, problems);
        if (const auto* d = e.Get<DoorButton>()) {
            // Button and door have separate animators, so each is checked only for the trigger it
            // is sent.
            CheckAnimatorNeeds(d->buttonAnimator, library, who, "DoorButton.buttonAnimator", {{"hitButton"}, {}, {}},
                               problems);
            CheckAnimatorNeeds(d->doorAnimator, library, who, "DoorButton.doorAnimator", {{"doorDown"}, {}, {}},
                               problems);
        }
    });
}

}  // namespace game
