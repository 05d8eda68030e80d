// The game's own animation files in assets/anim: all readable, and the ones
// whose timing the game relies on behave as the components expect.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "anim_fixture.h"

using namespace engine;
using namespace animtest;

namespace {

// Sorts the files by content, as a controller and a clip share the .json extension: text
// containing "states" in quotes is read as a controller, the rest as clips.
TEST(GameAnimAssets, EveryFileReads) {
    AnimationLibrary lib(SHARDHOP_ASSET_DIR);
    int controllers = 0, clips = 0;
    const std::filesystem::path root = std::string(SHARDHOP_ASSET_DIR) + "/anim";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // The library takes names relative to the anim folder, so anim/a/b.json is asked for as
        // a/b.json.
        const std::string name = std::filesystem::relative(entry.path(), root).string();
        SCOPED_TRACE(name);
        if (text.str().find("\"states\"") != std::string::npos) {
            // EXPECT rather than ASSERT, so one unreadable file does not hide faults in those
            // after it.
            EXPECT_NO_THROW(lib.Controller(name));
            ++controllers;
        } else {
            EXPECT_NO_THROW(lib.Clip(name));
            ++clips;
        }
    }
    // Lower bounds keep the test from passing on a folder that is empty or nearly so.
    EXPECT_GE(controllers, 10);
    EXPECT_GE(clips, 20);
}

// Stands in for the falling platform's component: the two operations its
// animation calls back.
class FallingPlatform : public Component {
public:
    int dropSounds = 0;
    // Starts true so that the callback's change to false can be seen.
    bool hasTouched = true;
    void PlayDropAudio() { ++dropSounds; }
    void PlayerHasTouchedToFalse() { hasTouched = false; }
    static constexpr std::string_view kTypeName = "FallingPlatform";
    static void Describe(Schema<FallingPlatform>& s) {
        s.Op("PlayDropAudio", &FallingPlatform::PlayDropAudio);
        s.Op("PlayerHasTouchedToFalse", &FallingPlatform::PlayerHasTouchedToFalse);
    }
};

class GameAnimTest : public ::testing::Test {
protected:
    GameAnimTest() : library(SHARDHOP_ASSET_DIR) {
        rt.Provide(&library);
        RegisterAnimComponents(rt.Registry());
        rt.Registry().Register<FallingPlatform>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(1.0f / 60.0f);
    }
    // Declared before rt and so destroyed after it: the runtime holds a pointer to the library.
    AnimationLibrary library;
    Runtime rt;
};

// At 60 frames a second, Up is set at 0.2 s, the first checks come at 1.2 s, the stay at the
// bottom is checked at 3.2 s and the return at 5.7 s.
TEST_F(GameAnimTest, FallingPlatformTakesAnEarlyUpAfterItHasFallen) {
    Scene& s = rt.GetScene();
    s.BeginBuild("Level-1");
    Entity& e = s.CreateEntity("Platform");
    // A height other than 0 shows that the fall and rise are relative to the placed position: a
    // clip writing plain heights would not end at 2.
    e.SetPosition({4, 2, 0});
    auto& platform = e.Add<FallingPlatform>();
    auto& anim = e.Add<Animator>();
    anim.controller.path = "falling_platform.json";
    s.FinishBuild();

    anim.SetTrigger("Drop");
    Frames(12);  // the hero steps off while it still shakes
    anim.SetTrigger("Up");
    Frames(60);
    EXPECT_EQ(platform.dropSounds, 1);
    EXPECT_TRUE(platform.hasTouched) << "not ready again before it has risen";
    Frames(120);
    EXPECT_EQ(anim.CurrentState(), "Down") << "it stays at the bottom two seconds, the early Up notwithstanding";
    EXPECT_LT(e.Position().y, -10.0f);
    Frames(150);
    EXPECT_EQ(anim.CurrentState(), "Ready");
    EXPECT_FALSE(platform.hasTouched) << "the rise's end readies it";
    EXPECT_NEAR(e.Position().y, 2.0f, 1e-4f) << "back where the author put it";
}

TEST_F(GameAnimTest, SpellPanelForgetsACloseWhileClosed) {
    Scene& s = rt.GetScene();
    s.BeginBuild("Battle-1");
    Entity& e = s.CreateEntity("SpellPanel");
    auto& anim = e.Add<Animator>();
    anim.controller.path = "spell_panel.json";
    // The panel shows and hides its backdrop and its eight button slots.
    s.CreateEntity("Backdrop", &e);
    // Made before FinishBuild because a clip whose target child is missing is a load error.
    for (int i = 0; i < 8; ++i) s.CreateEntity("Slot-" + std::to_string(i), &e);
    s.FinishBuild();

    anim.SetTrigger("isClose");  // choosing a spell closes the panel, open or not
    // Gives the closed panel two frames to use up the close. A trigger is otherwise held until
    // some state takes it, and this one would then shut the panel once opened.
    Frames(2);
    anim.SetTrigger("isOpen");
    Frames(30);
    EXPECT_EQ(anim.CurrentState(), "Opened") << "a stale close must not shut it again";
    EXPECT_TRUE(e.FindChild("Slot-7")->ActiveSelf());
    anim.SetTrigger("isClose");
    Frames(30);
    EXPECT_EQ(anim.CurrentState(), "Closed");
    EXPECT_FALSE(e.FindChild("Slot-0")->ActiveSelf());
}

}  // namespace
