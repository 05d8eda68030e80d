// The validator's hero checks: the Beach levels pass, and a level that leaves
// out what the hero and the cameras need is told what is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/schema.h"
#include "app/runner.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "game/level/arrow_finish_direction.h"
#include "game/level/camera_turn_perspective.h"
#include "game/level/hero_scene_checks.h"
#include "game/level/player_controller.h"
#include "game/level/turn_camera_script.h"

namespace {

// Matches by substring, so a test pins only the telling fragment of a message and the rest of the
// wording can change. An empty list mentions nothing and gives false.
bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

TEST(HeroSceneCheckTest, TheBeachLevelsHoldEveryInvariant) {
    for (const char* level : {"Level-1", "Level-2", "Level-3"}) {
        // A fresh Runtime for each level, so nothing built for Level-1 can satisfy a check on
        // Level-2.
        engine::Runtime rt;
        app::RegisterAllComponents(rt.Registry());
        engine::JsonSceneSource files(SHARDHOP_ASSET_DIR, rt.Registry());
        // The scene is filled directly instead of through LoadScene, and no frame is run, so the
        // check sees the level as it was built.
        rt.GetScene().BeginBuild(level);
        files.Build(rt.GetScene(), level);
        std::vector<std::string> problems;
        game::CheckHeroScene(rt.GetScene(), problems);
        // Only the first problem is printed; a level with several shows the next one once that is
        // cured.
        EXPECT_TRUE(problems.empty()) << level << ": " << (problems.empty() ? "" : problems.front());
        rt.Shutdown();
    }
}

TEST(HeroSceneCheckTest, NamesWhatABareLevelLacks) {
    engine::Runtime rt;
    app::RegisterAllComponents(rt.Registry());
    engine::Scene& s = rt.GetScene();
    s.BeginBuild("Level-9");
    engine::Entity& hero = s.CreateEntity("Player");
    hero.SetTag("Player");
    auto& pc = hero.Add<game::PlayerController>();
    // A hurt sound on the hero itself is cut off by its death.
    pc.hurtSound = &s.CreateEntity("Hurt", &hero).Add<engine::AudioSource>();
    // A model outside the hero is not worn by it.
    pc.redObject = &s.CreateEntity("Red");
    // The names given to these entities come back in the messages expected below, such as switcher
    // on "Switcher", so rename both together.
    s.CreateEntity("Switcher").Add<game::CameraTurnPerspective>();
    s.CreateEntity("Orbit").Add<game::TurnCameraScript>();
    s.CreateEntity("Arrow").Add<game::ArrowFinishDirection>();

    std::vector<std::string> problems;
    // Both checks report into the same list, so the expectations below do not tell which of them
    // wrote a line.
    engine::CheckSchemaFields(s, problems);
    game::CheckHeroScene(s, problems);
    for (const char* field : {"animationSelecter", "batAnimator", "wizardObject", "jumpVFXKnight", "floatingJoystick",
                              "footSteps", "destroyPlayerAudio", "pickupStarObject", "jewelSound", "walkingSound"})
        EXPECT_TRUE(Mentions(problems, std::string(field) + " is not set")) << field;
    EXPECT_TRUE(Mentions(problems, "hurtSound sits on the hero"));
    EXPECT_TRUE(Mentions(problems, "redObject must be a child of the hero"));
    EXPECT_TRUE(Mentions(problems, "needs a RigidBody"));
    EXPECT_TRUE(Mentions(problems, "named \"MainCamera\""));
    EXPECT_TRUE(Mentions(problems, "tagged \"Finish\" (the hero wins there)"));
    EXPECT_TRUE(Mentions(problems, "switcher on \"Switcher\""));
    EXPECT_TRUE(Mentions(problems, "\"FixedJoy\""));
    EXPECT_TRUE(Mentions(problems, "finish arrow on \"Arrow\""));
    // The field was assigned, so its only complaint is about placement: a set field must not also
    // be reported as unset.
    EXPECT_FALSE(Mentions(problems, "hurtSound is not set"));

    // Given what they need, those lines go.
    hero.Add<engine::RigidBody>();
    // One tagged entity settles two complaints, the hero's missing winning place and the arrow's
    // missing target.
    s.CreateEntity("Gate").SetTag("Finish");
    // Without this the lines of the first pass would still be found and the EXPECT_FALSE checks
    // would fail.
    problems.clear();
    game::CheckHeroScene(s, problems);
    EXPECT_FALSE(Mentions(problems, "needs a RigidBody"));
    EXPECT_FALSE(Mentions(problems, "finish arrow"));
    EXPECT_FALSE(Mentions(problems, "(the hero wins there)"));
    rt.Shutdown();
}

}  // namespace
