/*
 * Builds one level button in a small hand-made scene over an in-memory store and checks what it
 * shows and what a press does. The fixture fills the store, wires the button and finishes the
 * scene build, so the button has read its keys by the time a test looks at it. One test compares
 * marks, lock, face and number against a table of stored values. The other calls LoadLevel
 * directly and looks at the scene load it leaves pending.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/scene/runtime.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/menu/menu_level_button.h"

using namespace engine;
using game::MenuLevelButton;

namespace {

struct MenuButtonFixture {
    // Declared before the runtime, which holds a pointer to it, so it is destroyed after the
    // runtime.
    MemoryStore store;
    Runtime rt;
    MenuLevelButton* button = nullptr;
    Entity* star01 = nullptr;
    Entity* star02 = nullptr;
    Entity* star03 = nullptr;
    Entity* loading = nullptr;
    Image* face = nullptr;
    Label* label = nullptr;

    // A level button as the menu scene places it; `prepare` fills the store first.
    MenuButtonFixture(int level, const std::map<std::string, int>& saved) {
        // The store has to be provided and filled before the scene is finished, because the tests
        // expect the result as soon as the constructor returns.
        rt.Provide<KeyValueStore>(&store);
        for (const auto& [k, v] : saved) store.SetInt(k, v);
        Scene& s = rt.GetScene();
        s.BeginBuild("Start");
        Entity& b = s.CreateEntity("LevelButton");
        face = &b.Add<Image>();
        button = &b.Add<MenuLevelButton>();
        Entity& text = s.CreateEntity("Number", &b);
        label = &text.Add<Label>();
        star01 = &s.CreateEntity("Star01", &b);
        star02 = &s.CreateEntity("Star02", &b);
        star03 = &s.CreateEntity("Star03", &b);
        loading = &s.CreateEntity("Loading");
        // Starts hidden, so a test that finds it active knows LoadLevel showed it.
        loading->SetActive(false);
        button->levelNumber = level;
        button->buttonImage = face;
        button->isImage.path = "button_blue.png";
        button->notImage.path = "button_red.png";
        button->currentLevelText = label;
        button->star01 = star01->Ref();
        button->star02 = star02->Ref();
        button->star03 = star03->Ref();
        button->loadingObject = loading->Ref();
        // The level number, pictures and references must be set by now, as no later step gives the
        // button another chance to read them.
        s.FinishBuild();
    }
    ~MenuButtonFixture() { rt.Shutdown(); }
    std::string Marks() const {
        std::string m;
        // Reads each mark's own flag in the order star01, star02, star03, so a lit middle mark
        // alone gives "*..".
        for (Entity* e : {star01, star02, star03}) m += e->ActiveSelf() ? '*' : '.';
        return m;
    }
};

}  // namespace

TEST(MenuLevelButton, ShowsRatingLockAndNumberFromTheStore) {
    struct Case {
        const char* what;
        int level;
        std::map<std::string, int> saved;
        std::string marks;  // star01 (middle), star02, star03 (outer)
        bool unlocked;
    } cases[] = {
        {"fresh install, level 2 locked", 2, {}, "...", false},
        {"level 1 opens the first world", 1, {}, "...", true},
        {"level 11 opens without its own key", 11, {}, "...", true},
        {"level 21", 21, {}, "...", true},
        {"level 31", 31, {}, "...", true},
        {"unlocked by a 0-star finish of the level before", 5, {{"Unlock5", 1}}, "...", true},
        {"one star lights the middle mark", 3, {{"Unlock3", 1}, {"3star", 1}}, "*..", true},
        {"two stars light the outer pair", 3, {{"Unlock3", 1}, {"3star", 2}}, ".**", true},
        {"three stars", 3, {{"Unlock3", 1}, {"3star", 3}}, "***", true},
        {"a damaged rating leaves the marks as authored", 3, {{"Unlock3", 1}, {"3star", 7}}, "***", true},
        {"a negative rating counts as none", 3, {{"Unlock3", 1}, {"3star", -1}}, "...", true},
    };
    for (const auto& c : cases) {
        // A new fixture per row keeps one row's keys and marks out of the next.
        MenuButtonFixture f(c.level, c.saved);
        EXPECT_EQ(f.Marks(), c.marks) << c.what;
        // The lock state is a number and only 1 means unlocked.
        EXPECT_EQ(f.button->isUnlocked == 1, c.unlocked) << c.what;
        EXPECT_EQ(f.face->GetPicture().path, c.unlocked ? "button_blue.png" : "button_red.png") << c.what;
        EXPECT_EQ(f.label->Text(), std::to_string(c.level)) << c.what;
        // A locked tile's number fades with its face.
        EXPECT_EQ(f.label->color.w < 1.0f, !c.unlocked) << c.what;
    }
}

TEST(MenuLevelButton, OnlyAnUnlockedLevelLoads) {
    {
        MenuButtonFixture f(4, {});
        f.button->LoadLevel();
        // An empty name means no scene load was requested.
        EXPECT_TRUE(f.rt.GetScene().PendingLoad().empty()) << "a locked level ignores the press";
        EXPECT_FALSE(f.loading->ActiveSelf());
    }
    {
        MenuButtonFixture f(4, {{"Unlock4", 1}});
        f.button->LoadLevel();
        // The scene name is "Level-" followed by the level number, here 4.
        EXPECT_EQ(f.rt.GetScene().PendingLoad(), "Level-4");
        EXPECT_TRUE(f.loading->ActiveSelf());
    }
    {
        // Only exactly 1 unlocks, whatever else a damaged store holds.
        MenuButtonFixture f(4, {{"Unlock4", 2}});
        f.button->LoadLevel();
        EXPECT_TRUE(f.rt.GetScene().PendingLoad().empty());
    }
}
