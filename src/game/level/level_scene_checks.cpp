/*
 * Checks what the level controller depends on: its own entity, the scene name, the hero, the
 * game-over popup and the buttons that call it. CheckLevelScene gathers the controllers once, uses
 * that list for both the entity and author field checks, and carries on after each fault.
 */
#include "game/level/level_scene_checks.h"

#include "engine/scene/entity.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "game/core/progress_keys.h"
#include "game/core/tags.h"
#include "game/level/game_controller.h"
#include "game/level/level_hero.h"

namespace game {

void CheckLevelScene(const engine::Scene& scene, std::vector<std::string>& problems) {
    const std::vector<const GameController*> controllers = scene.ComponentsOf<const GameController>();
    // With none found, both controller loops below do nothing; with two, each is still examined.
    if (controllers.size() != 1) {
        problems.push_back("a level needs exactly one GameController; found " + std::to_string(controllers.size()));
    }
    for (const GameController* gc : controllers) {
        const engine::Entity* e = &gc->GetEntity();
        if (!e->CompareTag(tags::kGameController))
            problems.push_back("the GameController on \"" + e->UniqueName() + "\" must be on an entity tagged \"GameController\" (it has \"" +
                               e->Tag() + "\")");
        if (!e->ActiveInHierarchy())
            problems.push_back("the GameController entity \"" + e->UniqueName() + "\" must be active when the level starts");
    }

    // NextLevelScene adds 1 to this number, so "Level-4" leads to "Level-5"; without a number
    // there is no next level to name.
    if (!keys::LevelNumber(scene.Name()))
        problems.push_back("a level scene's name must end in \"-\" and a level number, not \"" + scene.Name() + "\"");

    // The test asks for the LevelHero interface, so the walker and the boat both pass.
    const engine::Entity* hero = scene.FindWithTag(tags::kPlayer);
    if (!hero) {
        problems.push_back("a level needs an active entity tagged \"Player\" (the hero)");
    }
    else if (!hero->Get<LevelHero>()) {
        // The revive brings the hero back through its level hero component.
        problems.push_back("the hero \"" + hero->UniqueName() +
                           "\" carries no level hero (a PlayerController, or a boat's BoatController)");
    }

    if (!scene.FindWithTag(tags::kGameOverText))
        problems.push_back("a level needs an active entity tagged \"GameOverText\" (the game-over popup; the "
                           "controller finds it when the level starts and hides it)");

    for (const GameController* gc : controllers) gc->AuthorProblems(problems);

    // Buttons that call the controller must reach it: a button targets its own
    // entity unless its author names another.
    for (const engine::Button* button : scene.ComponentsOf<const engine::Button>()) {
        // Searching back from position 0 can match only at the start, making this a prefix test:
        // "GameController.NextLevel" is checked, "Menu.GameController.X" is skipped.
        if (button->operation.rfind("GameController.", 0) != 0) continue;
        const engine::Entity& e = button->GetEntity();
        // An author's target wins over the button's own entity. If it is set but yields no entity,
        // the message shows "?" for its name.
        const engine::Entity* target = button->target ? button->target.Get() : &e;
        if (!target || !target->Get<GameController>())
            problems.push_back("button \"" + e.UniqueName() + "\" calls " + button->operation +
                               " but its target \"" + (target ? target->UniqueName() : std::string("?")) +
                               "\" has no GameController (set its \"target\" to the level controller)");
    }
}

}  // namespace game
