// The validator's boat checks on the test course as authored: the course
// passes, either hero counts as the level's hero, and a boat that leaves out
// what it sails or reports with is told what is missing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/schema.h"
#include "app/runner.h"
#include "boat_course.h"
#include "engine/assets/assets.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "game/boat/boat_controller.h"
#include "game/boat/boat_registration.h"
#include "game/boat/player_water.h"
#include "game/level/hero_scene_checks.h"
#include "game/level/level_scene_checks.h"

namespace {

// The test course built into a scene of its own, with no frame run, so the checks see it as
// authored. A test changes the scene through the pointers and then asks for the problems. The
// scene owns what they point to, so they end with the boat.
struct Course {
    engine::Runtime runtime;
    engine::Entity* boat = nullptr;
    game::PlayerWater* water = nullptr;
    game::BoatController* contacts = nullptr;

    Course() {
        // The component types must be known to the registry before the scene is built from its
        // file.
        app::RegisterAllComponents(runtime.Registry());
        engine::JsonSceneSource files(boatfx::CourseAssets().string(), runtime.Registry());
        runtime.GetScene().BeginBuild("Level-90");
        files.Build(runtime.GetScene(), "Level-90");
        boat = runtime.GetScene().FindByUniqueName("Player");
        water = boat->Get<game::PlayerWater>();
        contacts = boat->Get<game::BoatController>();
    }
    // Runs before the members are destroyed, so the runtime is still whole when it shuts down.
    ~Course() { runtime.Shutdown(); }
    // Runs all four checks into one list. Their order fixes the order of the lines, which the
    // break cases compare by position.
    std::vector<std::string> Problems() {
        std::vector<std::string> p;
        engine::CheckSchemaFields(runtime.GetScene(), p);
        game::CheckLevelScene(runtime.GetScene(), p);
        game::CheckHeroScene(runtime.GetScene(), p);
        game::CheckBoatScene(runtime.GetScene(), p);
        return p;
    }
};

TEST(BoatSceneCheckTest, TheCourseHoldsEveryInvariant) {
    Course c;
    // Both components are asserted here because the break cases write through these pointers
    // without a test of their own.
    ASSERT_NE(c.water, nullptr);
    ASSERT_NE(c.contacts, nullptr);
    EXPECT_EQ(c.Problems(), std::vector<std::string>{});
}

// One way to spoil the course, applied after the scene is built and before it is checked.
struct BreakCase {
    const char* name;
    std::function<void(Course&)> breakIt;
    // A piece of each line expected, in order.
    std::vector<std::string> problems;
};

// GoogleTest finds this overload by the argument's type and prints the case by its name instead of
// dumping its bytes.
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class BoatSceneBreak : public ::testing::TestWithParam<BreakCase> {};

TEST_P(BoatSceneBreak, IsReported) {
    const BreakCase& b = GetParam();
    Course c;
    b.breakIt(c);
    const std::vector<std::string> problems = c.Problems();
    // The sizes must match, so a break that causes a further complaint fails too. The assertion
    // also keeps the loop below within both lists.
    ASSERT_EQ(problems.size(), b.problems.size()) << ::testing::PrintToString(problems);
    for (size_t i = 0; i < problems.size(); ++i)
        EXPECT_NE(problems[i].find(b.problems[i]), std::string::npos) << problems[i];
}

// Each case gets a freshly built course, so the breaks cannot affect one another. The names become
// part of the test names: keep them unique, and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, BoatSceneBreak,
    ::testing::Values(
        BreakCase{"no_mover", [](Course& c) { c.water->characterController = {}; }, {"characterController is not set"}},
        BreakCase{"no_stick", [](Course& c) { c.water->fixedJoystick = {}; }, {"fixedJoystick is not set"}},
        BreakCase{"no_camera", [](Course& c) { c.water->cam = {}; }, {"cam is not set"}},
        BreakCase{"body_elsewhere",
                  [](Course& c) { c.water->playerBody = c.runtime.GetScene().FindByUniqueName("Finish"); },
                  {"playerBody must be the boat or one of its children"}},
        BreakCase{"rigid_body", [](Course& c) { c.boat->Add<engine::RigidBody>(); }, {"would fight the moves"}},
        BreakCase{"sound_on_the_boat",
                  [](Course& c) {
                      // The source is a working one; only its place on the boat's own entity is
                      // wrong.
                      c.contacts->hurtSound = &c.boat->Add<engine::AudioSource>();
                  },
                  {"hurtSound sits on the boat"}},
        BreakCase{"no_wake", [](Course& c) { c.contacts->wake = {}; }, {"wake is not set"}},
        // Without its companion the boat is no level hero at all.
        BreakCase{"no_companion",
                  [](Course& c) {
                      engine::Entity& boat = *c.boat;
                      // Untagged first, so that the raft is the only one of the two to carry the
                      // hero's tag.
                      boat.SetTag("Untagged");
                      engine::Entity& stand = c.runtime.GetScene().CreateEntity("Raft");
                      stand.SetTag("Player");
                      auto& w = stand.Add<game::PlayerWater>();
                      w.characterController = &stand.Add<engine::CharacterMover>();
                      w.fixedJoystick = c.water->fixedJoystick;
                      w.cam = c.water->cam;
                      w.playerBody = &stand;
                      // Removed last, because the stick and camera are copied from the boat's
                      // component above. The course's three pointers must not be used after this.
                      c.runtime.GetScene().Remove(boat);
                  },
                  {"carries no level hero", "needs a BoatController beside it"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
