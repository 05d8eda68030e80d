// Battle buttons, buttons of scenes that are not in the game yet, the rate and
// home buttons, the self-removing hint and the checks of the menu scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/schema.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/core/greyed_look.h"
#include "game/menu/how_to_play_destroy.h"
#include "game/menu/menu_boss_level.h"
#include "game/menu/menu_level_button.h"
#include "game/menu/menu_scene_checks.h"
#include "game/menu/rate_button_script.h"
#include "menu_fixture.h"

using menufx::Menu;

namespace {

// The menu plus one battle button, one level button and a hint on the
// how-to-play screen, as the scene places them.
void BuildButtons(engine::Scene& s, int32_t battle, int32_t level) {
    // Comes first because the hint below is placed under the menu's HowToPlayTab, which is looked
    // up by name.
    menufx::BuildMenu(s);
    engine::Entity& loading = s.CreateEntity("Loading");
    // Hidden at first and shared by both buttons, so seeing it shown after a press means that the
    // press opened it.
    loading.SetActive(false);
    auto& click = s.CreateEntity("LoadSound").Add<engine::AudioSource>();
    click.clip.path = "button_click.wav";

    engine::Entity& b = s.CreateEntity("BattleButton-" + std::to_string(battle));
    b.Add<engine::Image>();
    // A child of the button, since the test reads the name's colour through GetInChildren.
    s.CreateEntity("Name", &b).Add<engine::Label>();
    auto& boss = b.Add<game::MenuBossLevel>();
    boss.bossLevelNumber = battle;
    boss.loadingTab = &loading;
    boss.loadLevelAudio = &click;
    // Left as created: showing or hiding the mark is up to the component, which the cases check in
    // both directions.
    boss.comingSoonMark = &s.CreateEntity("BattleSoon", &b);

    engine::Entity& l = s.CreateEntity("LevelButton-" + std::to_string(level));
    auto& face = l.Add<engine::Image>();
    auto& button = l.Add<game::MenuLevelButton>();
    button.levelNumber = level;
    button.buttonImage = &face;
    // isImage is the face of a level that can start, notImage that of one locked or still to come;
    // the cases tell them apart by these paths.
    button.isImage.path = "button_blue.png";
    button.notImage.path = "button_red.png";
    button.loadingObject = &loading;
    button.loadLevelAudio = &click;
    button.comingSoonMark = &s.CreateEntity("LevelSoon", &l);

    // The tab above it starts hidden, which lets a test hold back the moment the hint first shows.
    engine::Entity& hint = s.CreateEntity("Hint", s.FindByUniqueName("HowToPlayTab"));
    hint.Add<game::HowToPlayDestroy>();
    // One component carries both the rate handler and the way home, so a single entity serves for
    // the two.
    s.CreateEntity("HomeButton").Add<game::RateButtonScript>();
}

}  // namespace

TEST(MenuButtons, BattleAndLevelButtonsStartOnlyScenesThatExist) {
    struct Case {
        const char* what;
        // Scenes that exist besides "Start"; a button whose scene is not here counts as coming
        // soon.
        std::set<std::string> scenes;
        // Put in the store before the menu opens. {"Unlock12", 1} unlocks level 12, yet with no
        // Level-12 scene it still shows the red face and does not start.
        std::map<std::string, int32_t> saved;
        int32_t battle, level;
        bool battleSoon, levelSoon;
        // Red has two causes, told apart by levelSoon: level 3 exists but is locked, so it has no
        // mark; level 12 is unlocked but has no scene, so it has one.
        std::string levelFace;
        const char* press;  // "battle" or "level"
        std::string loads;  // the scene the press asks for
    } cases[] = {
        {"a battle opens on a fresh store", {"Battle-2"}, {}, 2, 1, false, true, "button_red.png", "battle",
         "Battle-2"},
        {"a battle not in the game yet", {}, {}, 6, 1, true, true, "button_red.png", "battle", ""},
        {"level 11 opens without its own key", {"Level-11"}, {}, 1, 11, true, false, "button_blue.png", "level",
         "Level-11"},
        {"an unlocked level not in the game yet shows the locked face", {}, {{"Unlock12", 1}}, 1, 12, true, true,
         "button_red.png", "level", ""},
        {"a first level of a world not in the game yet", {}, {}, 1, 21, true, true, "button_red.png", "level", ""},
        {"a locked level that exists", {"Level-3"}, {}, 1, 3, true, false, "button_red.png", "level", ""},
    };
    for (const auto& c : cases) {
        Menu m(c.saved);
        // Both the scene list and the builder must be set before Open, which loads "Start" through
        // them.
        m.source.others = c.scenes;
        m.source.buildStart = [&](engine::Scene& s) { BuildButtons(s, c.battle, c.level); };
        m.Open();
        EXPECT_EQ(m.Shown("BattleSoon"), c.battleSoon) << c.what;
        EXPECT_EQ(m.Shown("LevelSoon"), c.levelSoon) << c.what;
        // A battle still to come is dimmed, its name faded; an open one is as drawn.
        engine::Entity& battle = m.Named("BattleButton-" + std::to_string(c.battle));
        EXPECT_EQ(battle.Get<engine::Image>()->color,
                  c.battleSoon ? game::MenuBossLevel::kSoonFace : glm::vec4(1.0f)) << c.what;
        EXPECT_EQ(battle.GetInChildren<engine::Label>()->color, c.battleSoon ? game::greyed::kText : glm::vec4(1.0f))
            << c.what;
        // Points into the menu scene, so it is good only until the frame that loads another scene.
        auto& level = *m.Named("LevelButton-" + std::to_string(c.level)).Get<game::MenuLevelButton>();
        EXPECT_EQ(level.buttonImage->GetPicture().path, c.levelFace) << c.what;
        // Taken after the menu has opened, so that keys written while opening do not count against
        // the press.
        const auto keysBefore = m.store.All();
        // Calls the handler directly instead of tapping, so a refusal has to come from the
        // component and not from the UI.
        if (std::string(c.press) == "battle")
            m.Named("BattleButton-" + std::to_string(c.battle)).Get<game::MenuBossLevel>()->LoadBossLevel();
        else
            level.LoadLevel();
        // A press merely asks for the scene; the menu stays until the next frame, which is why the
        // loading screen and the click can still be looked up below. An empty name means that the
        // press was refused, with no screen and no sound.
        EXPECT_EQ(m.runtime.GetScene().PendingLoad(), c.loads) << c.what;
        EXPECT_EQ(m.Shown("Loading"), !c.loads.empty()) << c.what;
        EXPECT_EQ(m.Named("LoadSound").Get<engine::AudioSource>()->IsPlaying(), !c.loads.empty()) << c.what;
        EXPECT_EQ(m.store.All(), keysBefore) << c.what << ": a press writes nothing";
        if (!c.loads.empty()) {
            // Carries out the load. The menu's entities are gone afterwards, so this comes last.
            m.Frames(1);
            EXPECT_EQ(m.runtime.GetScene().Name(), c.loads) << c.what;
        }
    }
}

TEST(MenuButtons, TheHowToPlayHintRemovesItself15SecondsAfterItFirstShows) {
    Menu m;
    m.source.buildStart = [](engine::Scene& s) { BuildButtons(s, 1, 1); };
    m.Open();
    // Twenty seconds at 60 frames a second, longer than the hint's 15, with its screen still
    // hidden: the time must not run before the hint is first seen.
    m.Frames(60 * 20);
    ASSERT_NE(m.runtime.GetScene().FindByUniqueName("Hint"), nullptr) << "its screen has not been opened yet";
    m.Press("StartToHowToPlay");
    m.Frames(60 * 14);
    ASSERT_NE(m.runtime.GetScene().FindByUniqueName("Hint"), nullptr);
    // Hides the screen again; the time goes on regardless once it has started.
    m.Press("HowToPlayToStart");
    // 840 frames before and 61 now make 901, one more than 15 seconds, which leaves room for
    // rounding in the summed frame times.
    m.Frames(60 * 1 + 1);
    EXPECT_EQ(m.runtime.GetScene().FindByUniqueName("Hint"), nullptr);
}

TEST(MenuButtons, RateAndHomeButtons) {
    Menu m;
    m.source.buildStart = [](engine::Scene& s) { BuildButtons(s, 1, 1); };
    m.Open();
    auto& rate = *m.Named("HomeButton").Get<game::RateButtonScript>();
    rate.RateButtonPress();
    // Asserted because the next line reads the first entry.
    ASSERT_EQ(m.openedUrls.size(), 1u);
    EXPECT_EQ(m.openedUrls[0], "market://details?id=com.shardhop.test");
    rate.ReturnToHomeScreen();
    // No frame has run since the press, so the request is still pending.
    EXPECT_EQ(m.runtime.GetScene().PendingLoad(), "Start");
}

TEST(MenuSceneChecks, ReportBrokenMenusAndWarnOfScenesToCome) {
    struct Case {
        const char* what;
        std::function<void(engine::Scene&)> build;
        // Full lines that must be present. Further lines are let through unless this is empty, in
        // which case there must be none.
        std::vector<std::string> problems;
        // Compared whole and in order, unlike the problems: the level button's line comes first
        // although BuildButtons creates the battle button before it.
        std::vector<std::string> warnings;
    } cases[] = {
        {"a complete menu whose scenes exist",
         [](engine::Scene& s) { BuildButtons(s, 1, 1); },
         {},
         {}},
        {"scenes to come are warnings",
         [](engine::Scene& s) { BuildButtons(s, 4, 12); },
         {},
         {"\"LevelButton-12\" starts Level-12, which is not in assets/scenes yet (it shows as coming soon)",
          "\"BattleButton-4\" starts Battle-4, which is not in assets/scenes yet (it shows as coming soon)"}},
        {"no menu",
         [](engine::Scene& s) { s.CreateEntity("Menu"); },
         {"the menu needs exactly one MenuScript; found 0"},
         {}},
        {"a field unset",
         [](engine::Scene& s) {
             menufx::BuildMenu(s);
             // Unsets one reference in an otherwise complete menu.
             s.FindByUniqueName("Menu")->Get<game::MenuScript>()->failedAudio = {};
         },
         {"\"Menu\": MenuScript.failedAudio is not set (a sound source)"},
         {}},
        {"a second menu on another entity",
         [](engine::Scene& s) {
             menufx::BuildMenu(s);
             // None of its fields are set, so it may be reported for more than startTab; the case
             // lists that one as a sample.
             s.CreateEntity("Controller").Add<game::MenuScript>();
         },
         {"the menu needs exactly one MenuScript; found 2",
          "the MenuScript must be on the entity named \"Menu\", not \"Controller\"",
          "\"Controller\": MenuScript.startTab is not set (a screen of the menu)"},
         {}},
        {"buttons named apart from what they start, a number twice",
         [](engine::Scene& s) {
             menufx::BuildMenu(s);
             s.CreateEntity("LevelButton-1").Add<game::MenuLevelButton>().levelNumber = 1;
             // Breaks two rules at once: its name does not match number 1, and LevelButton-1
             // already starts that number.
             s.CreateEntity("Level2").Add<game::MenuLevelButton>().levelNumber = 1;
         },
         {"level button \"Level2\" starts number 1 and must be named \"LevelButton-1\"",
          "level buttons \"LevelButton-1\" and \"Level2\" both start number 1"},
         {}},
    };
    for (const auto& c : cases) {
        Menu m;
        // These two make BuildButtons(s, 1, 1) free of warnings, while 4 and 12 have no scene and
        // give one each.
        m.source.others = {"Battle-1", "Level-1"};
        engine::Scene& s = m.runtime.GetScene();
        // Built by hand instead of through Open, so the checks read the menu as authored, before
        // it starts running.
        s.BeginBuild("Start");
        c.build(s);
        std::vector<std::string> problems, warnings;
        engine::CheckSchemaFields(s, problems);
        game::CheckMenuScene(s, problems);
        game::ComingSoonWarnings(s, warnings);
        // Emptied before the build is finished, so that a menu broken on purpose is not started
        // with its fields unset.
        s.Clear();
        s.FinishBuild();
        // Every expected line is there, and a sound menu has none.
        for (const auto& p : c.problems)
            EXPECT_NE(std::find(problems.begin(), problems.end(), p), problems.end()) << c.what << ": " << p;
        if (c.problems.empty()) {
            EXPECT_EQ(problems, std::vector<std::string>{}) << c.what;
        }
        EXPECT_EQ(warnings, c.warnings) << c.what;
    }
}
