/*
 * Registers the hazard components and adds two validators for level scenes. One needs only the
 * scene: it asks obstacles for their author problems and looks for trigger colliders. The other
 * also reads animations through the shared library, to match the names used in code with those the
 * animators and clips know. Both append to `problems` and carry on, so one run can report several.
 */
#include "game/hazards/hazards_registration.h"

#include "engine/assets/assets.h"
#include "engine/scene/entity.h"
#include "engine/scene/scene.h"
#include "engine/scene/schema.h"
#include "game/core/animation_checks.h"
#include "game/core/tags.h"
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

// A new hazard needs its line here before scene files can name it.
void RegisterHazardComponents(engine::ComponentRegistry& registry) {
    registry.Register<ObstacleMovementScript>();
    registry.Register<SlinkingObstacle>();
    registry.Register<DropMaterialPlatform>();
    registry.Register<DoorButton>();
    registry.Register<CrateScript>();
    registry.Register<DestroyTimer>();
    registry.Register<Rotator>();
    registry.Register<WheelController>();
    registry.Register<TrapAudio>();
}

namespace {

// The hero's touch reaches only the components on the entity whose collider
// it touched.
template <class T>
void NeedOwnTrigger(const engine::Scene& scene, std::vector<std::string>& problems) {
    for (const T* c : scene.ComponentsOf<const T>())
        if (!HasOwnTrigger(c->GetEntity()))
            problems.push_back(Who(c->GetEntity()) + " reacts to the hero's touch but has no trigger collider of its own");
}

}  // namespace

// CrateScript is not asked for a trigger: it has no contact callback and bursts when its
// ExplodeCrate op is called.
void CheckHazardScene(const engine::Scene& scene, std::vector<std::string>& problems) {
    for (const auto* m : scene.ComponentsOf<const ObstacleMovementScript>()) m->AuthorProblems(Who(m->GetEntity()), problems);
    NeedOwnTrigger<SlinkingObstacle>(scene, problems);
    NeedOwnTrigger<DropMaterialPlatform>(scene, problems);
    NeedOwnTrigger<DoorButton>(scene, problems);
}

void CheckHazardAnimations(const engine::Scene& scene, engine::AnimationLibrary& library,
                           std::vector<std::string>& problems) {
    // The first list holds the triggers the platform sets, the last the ops its clips must call.
    // Without the "PlayerHasTouchedToFalse" event, hasTouched would stay true and the platform
    // would fall only once.
    for (const auto* p : scene.ComponentsOf<const DropMaterialPlatform>())
        CheckAnimatorNeeds(p->animator, library, Who(p->GetEntity()), "DropMaterialPlatform.animator",
                           {{"Drop", "Up"}, {}, {"PlayDropAudio", "PlayerHasTouchedToFalse"}}, problems);
    // Each animator is asked only for the trigger it is sent. No events are listed, because
    // SlideDownDoor keeps time with its own waits and needs no call from a clip.
    for (const auto* d : scene.ComponentsOf<const DoorButton>()) {
        const std::string who = Who(d->GetEntity());
        CheckAnimatorNeeds(d->buttonAnimator, library, who, "DoorButton.buttonAnimator", {{"hitButton"}, {}, {}},
                           problems);
        CheckAnimatorNeeds(d->doorAnimator, library, who, "DoorButton.doorAnimator", {{"doorDown"}, {}, {}}, problems);
    }
}

void RegisterHazardSceneChecks(engine::SceneChecks& checks, std::shared_ptr<engine::AnimationLibrary> library) {
    checks.Add(std::string(scenes::kLevelPrefix), CheckHazardScene);
    // The lambda keeps its own copy of the shared_ptr, so the library is still there when the
    // check runs, long after this function has returned. Capturing it by reference would leave it
    // dangling.
    checks.Add(std::string(scenes::kLevelPrefix),
               [library](const engine::Scene& scene, std::vector<std::string>& problems) {
                   CheckHazardAnimations(scene, *library, problems);
               });
}

}  // namespace game
