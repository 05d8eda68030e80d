// The level prefabs as shipped in assets/prefabs: each holds what its
// components need but what its placer gives, and a level put
// together on the kit passes the level and UI checks and plays through its
// buttons (revive, reload, next level, home) as wired.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/runner.h"
#include "engine/assets/assets.h"
#include "engine/scene/schema.h"
#include "engine/input/input_state.h"
#include "engine/ui/ui.h"
#include "level_fixture.h"

namespace {

using Mode = engine::ScriptedAdNetwork::RewardedMode;

const char* const kPrefabs[] = {"LevelKit",
                                "LevelHud",
                                "WinPanel",
                                "GameOverPopup",
                                "PleaseWait",
                                "LevelController",
                                "Player",
                                "outfits/Outfit-Red",
                                "outfits/Outfit-Bat",
                                "outfits/Outfit-Druid",
                                "outfits/Outfit-Knight",
                                "outfits/Outfit-Werewolf",
                                "outfits/Outfit-Wizard",
                                "effects/JumpPuff",
                                "Checkpoint"};

// Level-9 on the kit, with the UI service so taps go as the player makes them.
struct PrefabGame : levelfx::Game {
    engine::InputState input;
    engine::Ui ui{runtime, input};
    engine::JsonSceneSource& json = *files;

    PrefabGame() {
        runtime.Provide(&input);
        runtime.Provide(&ui);
        runtime.AddSystem(&ui);
        Add("Level-9", levelfx::LevelLayout{.crystals = 4, .checkpoints = {{-6, 0, 0}, {8, 0, 0}}});
    }
    ~PrefabGame() { runtime.Shutdown(); }
    // A tap as the player makes it: refused for a hidden or unbound button,
    // run in the next frame's button stage.
    std::string TapNow(const char* button) {
        std::string why = ui.Tap(button);
        Frames(1);
        return why;
    }
};

// Each prefab placed alone, as the validator reads a scene (no creation
// callback), carries what its components' schemas ask: a reference, sound or
// effect a prefab leaves unset would be missing from every level placing it.
// What the prefab leaves to the one placing it is listed, and nothing else.
TEST(Prefabs, EachPlacedAloneHasWhatItsComponentsNeed) {
    const std::string revivePoints =
        "\"GameController\": GameController.revivePoints lists nothing (the checkpoints the hero is revived at)";
    std::map<std::string, std::vector<std::string>> leftToThePlacer = {
        // The level lists its own checkpoints.
        {"LevelKit", {revivePoints}},
        // The kit wires the controller to its camera, and the hero to its
        // stick and its sounds (kept off the hero).
        {"LevelController",
         {"\"GameController\": GameController.cameraFollow is not set (the follow camera, stopped on a win)",
          revivePoints}},
        {"Player",
         {"\"Player\": PlayerController.floatingJoystick is not set (the steering stick)",
          "\"Player\": PlayerController.walkingSound is not set (a sound source)",
          "\"Player\": PlayerController.jumpSound is not set (a sound source)",
          "\"Player\": PlayerController.jewelSound is not set (a sound source)",
          "\"Player\": PlayerController.floorSound is not set (a sound source)",
          "\"Player\": PlayerController.hurtSound is not set (a sound source)"}},
    };
    for (const char* name : kPrefabs) {
        SCOPED_TRACE(name);
        engine::Runtime rt;
        app::RegisterAllComponents(rt.Registry());
        engine::JsonSceneSource files(SHARDHOP_ASSET_DIR, rt.Registry());
        engine::Scene& s = rt.GetScene();
        s.BeginBuild("Level-9");
        std::vector<std::string> problems;
        try {
            files.Prefab(name)->Build(s, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
            engine::CheckSchemaFields(s, problems);
        } catch (const engine::AssetError& e) {
            problems = e.Problems();
        }
        EXPECT_EQ(problems, leftToThePlacer[name]);
        s.Clear();
        s.FinishBuild();
        rt.Shutdown();
    }
}

TEST(Prefabs, LevelKitMakesAValidLevel) {
    PrefabGame g;
    g.Load("Level-9");
    EXPECT_EQ(g.source.authoredProblems, std::vector<std::string>{});
    // Screens as the level starts.
    EXPECT_FALSE(g.Shown("WinPanel"));
    EXPECT_FALSE(g.Shown("GameOverPopup"));
    EXPECT_FALSE(g.Shown("PleaseWait"));
    EXPECT_FALSE(g.Shown("ReloadButton"));
    EXPECT_EQ(g.Named("LevelText").Get<engine::Label>()->Text(), "Level 9");
    EXPECT_EQ(g.Named("CrystalText").Get<engine::Label>()->Text(), "0");
    EXPECT_EQ(g.Controller().totalCrystals, 4);
    for (const char* b : {"JumpButton", "PerspectiveButton", "HomeButton", "NextLevelButton", "RateButton", "ReviveButton", "ReloadButton"})
        EXPECT_TRUE(g.Named(b).Get<engine::Button>()->IsBound()) << b << ": " << g.Named(b).Get<engine::Button>()->BindError();
    EXPECT_EQ(g.LogCount("is not set"), 0);
}

TEST(Prefabs, DeathReviveAndReloadThroughTheButtons) {
    PrefabGame g;
    g.Load("Level-9");
    g.Frames(2);
    g.Hero().SetPosition(glm::vec3(5.0f, 0.0f, 0.0f));
    g.Die();
    EXPECT_TRUE(g.Named("GameOverPopup").ActiveInHierarchy());
    EXPECT_NE(g.ui.Tap("ReloadButton"), "") << "the reload button is hidden while the window runs";
    // No video yet: the press only asks for one.
    EXPECT_EQ(g.TapNow("ReviveButton"), "");
    EXPECT_FALSE(g.Hero().ActiveSelf());
    g.Run(5.0f);
    EXPECT_TRUE(g.Named("ReloadButton").ActiveInHierarchy());
    const size_t before = g.loads.size();
    EXPECT_EQ(g.TapNow("ReloadButton"), "");
    EXPECT_EQ(g.loads.size(), before + 1);

    // The reloaded level; this time a video is ready.
    g.ads.SetRewarded(Mode::Ready);
    g.Frames(1);
    g.Hero().SetPosition(glm::vec3(5.0f, 0.0f, 0.0f));
    g.Die();  // the second death: the interstitial pause first
    EXPECT_TRUE(g.Shown("PleaseWait"));
    g.Run(2.3f);
    EXPECT_EQ(g.TapNow("ReviveButton"), "");
    EXPECT_TRUE(g.Hero().ActiveSelf());
    EXPECT_FLOAT_EQ(g.Hero().Position().x, 8.0f);
    EXPECT_FALSE(g.Named("GameOverPopup").ActiveInHierarchy());
}

TEST(Prefabs, WinPanelButtons) {
    PrefabGame g;
    g.Load("Level-9");
    EXPECT_NE(g.ui.Tap("NextLevelButton"), "") << "hidden until the win";
    g.Controller().IncreaseCrystal(3);
    g.Controller().GameOver();
    EXPECT_TRUE(g.Named("NextLevelButton").ActiveInHierarchy());
    EXPECT_TRUE(g.Shown("StarLeft"));
    EXPECT_FALSE(g.Shown("StarMiddle"));
    EXPECT_EQ(g.Named("StarsPicture").Get<engine::Image>()->GetPicture().path, "stars_2.png");
    EXPECT_EQ(g.TapNow("RateButton"), "");
    EXPECT_EQ(g.openedUrls.size(), 1u);
    EXPECT_EQ(g.TapNow("NextLevelButton"), "");
    EXPECT_EQ(g.loads.back(), "Start") << "Level-10 does not exist";
}

TEST(Prefabs, HomeButtonGoesToTheMenu) {
    PrefabGame g;
    g.Load("Level-9");
    EXPECT_EQ(g.TapNow("HomeButton"), "");
    EXPECT_EQ(g.loads.back(), "Start");
}

}  // namespace
