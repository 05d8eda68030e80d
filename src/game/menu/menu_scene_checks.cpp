/*
 * Validates the menu scene by walking its components and appending one readable line for each
 * finding. CheckMenuScene collects the broken rules: a single menu on the right entity, numbered
 * buttons and shop cards. ComingSoonWarnings separately lists buttons whose target scene is
 * absent. Both gather components through All and only read the scene, and a finding does not stop
 * the checks after it.
 */
#include "game/menu/menu_scene_checks.h"

#include <map>
#include <utility>

#include "engine/scene/entity.h"
#include "engine/scene/scene.h"
#include "game/menu/menu_boss_level.h"
#include "game/menu/menu_level_button.h"
#include "game/menu/menu_script.h"
#include "game/menu/scene_availability.h"
#include "game/menu/shop_card.h"

namespace game {

namespace {

// Each component of type T with its entity.
template <class T>
std::vector<std::pair<const engine::Entity*, const T*>> All(const engine::Scene& scene) {
    // The pairs point into the scene and own nothing.
    std::vector<std::pair<const engine::Entity*, const T*>> found;
    for (const T* t : scene.ComponentsOf<const T>()) found.emplace_back(&t->GetEntity(), t);
    return found;
}

// Each button is named after what it starts, and each number is used once.
template <class T>
void CheckNumbered(const engine::Scene& scene, const char* kind, const char* prefix, int32_t T::*number,
                   std::vector<std::string>& problems) {
    // Maps each number to the first button that used it. Later ones are reported against that
    // first: three buttons with number 5 give two lines.
    std::map<int32_t, std::string> seen;
    for (const auto& [e, b] : All<T>(scene)) {
        const int32_t n = b->*number;
        const std::string expected = prefix + std::to_string(n);
        // Catches a button left at the default number 0. The name test still runs, so one button
        // can earn both lines.
        if (n < 1) problems.push_back(std::string(kind) + " \"" + e->UniqueName() + "\" has number " + std::to_string(n));
        if (e->UniqueName() != expected)
            problems.push_back(std::string(kind) + " \"" + e->UniqueName() + "\" starts number " + std::to_string(n) +
                               " and must be named \"" + expected + "\"");
        if (auto [it, fresh] = seen.emplace(n, e->UniqueName()); !fresh)
            problems.push_back(std::string(kind) + "s \"" + it->second + "\" and \"" + e->UniqueName() +
                               "\" both start number " + std::to_string(n));
    }
}

}  // namespace

void CheckMenuScene(const engine::Scene& scene, std::vector<std::string>& problems) {
    const auto menus = All<MenuScript>(scene);
    // With no MenuScript this is the only line about it, as the loop below has nothing to visit.
    if (menus.size() != 1)
        problems.push_back("the menu needs exactly one MenuScript; found " + std::to_string(menus.size()));
    for (const auto& [e, m] : menus) {
        if (e->UniqueName() != "Menu")
            problems.push_back("the MenuScript must be on the entity named \"Menu\", not \"" + e->UniqueName() + "\"");
    }
    CheckNumbered<MenuLevelButton>(scene, "level button", "LevelButton-", &MenuLevelButton::levelNumber, problems);
    CheckNumbered<MenuBossLevel>(scene, "battle button", "BattleButton-", &MenuBossLevel::bossLevelNumber, problems);
    // Every item of the shops shows its state on exactly one card.
    std::map<std::string, std::vector<std::string>> cards;
    // Grouped by item first, so that missing and doubled cards both show in one pass over kItems.
    for (const auto& [e, c] : All<ShopCard>(scene)) cards[c->item].push_back(e->UniqueName());
    for (const std::string_view item : ShopCard::kItems) {
        const auto it = cards.find(std::string(item));
        if (it == cards.end())
            problems.push_back("no ShopCard shows the item \"" + std::string(item) + "\"");
        else if (it->second.size() > 1)
            problems.push_back("ShopCards \"" + it->second[0] + "\" and \"" + it->second[1] + "\" both show \"" +
                               std::string(item) + "\"");
    }
}

// Uses the same availability test as the buttons' OnCreate, so a warning matches what the menu
// shows. SceneName is built from the authored number alone, so it does not depend on OnCreate
// having run.
void ComingSoonWarnings(const engine::Scene& scene, std::vector<std::string>& warnings) {
    const engine::Runtime& runtime = scene.GetRuntime();
    for (const auto& [e, b] : All<MenuLevelButton>(scene))
        if (!SceneAvailable(runtime, b->SceneName()))
            warnings.push_back("\"" + e->UniqueName() + "\" starts " + b->SceneName() +
                               ", which is not in assets/scenes yet (it shows as coming soon)");
    for (const auto& [e, b] : All<MenuBossLevel>(scene))
        if (!SceneAvailable(runtime, b->SceneName()))
            warnings.push_back("\"" + e->UniqueName() + "\" starts " + b->SceneName() +
                               ", which is not in assets/scenes yet (it shows as coming soon)");
}

}  // namespace game
