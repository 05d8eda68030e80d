// The validator's check that a level's checkpoints and its controller's
// revivePoints agree, on small scenes as authored.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/assets/assets.h"
#include "engine/scene/runtime.h"
#include "game/game.h"
#include "game/level/checkpoint.h"
#include "game/level/game_controller.h"

namespace {

// A scene of checkpoints "A", "B", ... and plain entities "Crystal", "Ground";
// `listed` names what the controller's revivePoints holds ("" for an unset entry).
struct ReviveCase {
    // Also becomes the last part of the test's name through the generator at the foot of the
    // table, so it must be unique and keep to letters, digits and underscores.
    const char* name;
    std::vector<std::string> checkpoints;
    std::vector<std::string> listed;
    std::vector<std::string> problems;  // a piece of each line expected, in order
};

// GoogleTest finds this by argument type and prints the case's name on a failure instead of
// dumping the struct's bytes.
void PrintTo(const ReviveCase& c, std::ostream* os) { *os << c.name; }

// Builds the case's scene by hand, leaves the build open so that the check sees it as authored,
// and returns the lines the check adds.
std::vector<std::string> Check(const ReviveCase& c) {
    engine::Runtime runtime;
    engine::Scene& s = runtime.GetScene();
    s.BeginBuild("Level-4");
    for (const std::string& n : c.checkpoints) s.CreateEntity(n).Add<game::Checkpoint>();
    s.CreateEntity("Crystal");
    s.CreateEntity("Ground");
    auto& gc = s.CreateEntity("GameController").Add<game::GameController>();
    // Entries keep their places, an empty name going in as a null one, because the messages quote
    // the index: listing "A", "Crystal" is reported as revivePoints[1]. The entities named must
    // already exist, so the controller is filled last.
    for (const std::string& n : c.listed) gc.revivePoints.emplace_back(n.empty() ? nullptr : s.FindByUniqueName(n));
    std::vector<std::string> problems;
    game::CheckRevivePoints(s, problems);
    return problems;
}

class RevivePointsCheck : public ::testing::TestWithParam<ReviveCase> {};

TEST_P(RevivePointsCheck, ReportsEachMismatch) {
    const ReviveCase& c = GetParam();
    const std::vector<std::string> problems = Check(c);
    // Stops here on a wrong count, since the loop runs over the lines found and indexes the
    // expected ones with the same number.
    ASSERT_EQ(problems.size(), c.problems.size()) << ::testing::PrintToString(problems);
    for (size_t i = 0; i < problems.size(); ++i)
        EXPECT_NE(problems[i].find(c.problems[i]), std::string::npos) << problems[i];
}

// Order in the list does not matter, but order in the report does: with "A" as checkpoint and
// "Ground" listed, the wrong entry comes first and the checkpoint left out second.
INSTANTIATE_TEST_SUITE_P(
    Table, RevivePointsCheck,
    ::testing::Values(
        ReviveCase{"all_listed", {"A", "B", "C"}, {"A", "B", "C"}, {}},
        ReviveCase{"listed_in_another_order", {"A", "B"}, {"B", "A"}, {}},
        ReviveCase{"one_left_out", {"A", "B", "C"}, {"A", "C"}, {"checkpoint \"B\" is not listed"}},
        ReviveCase{"none_listed", {"A", "B"}, {}, {"checkpoint \"A\" is not listed", "checkpoint \"B\" is not listed"}},
        ReviveCase{"lists_a_crystal", {"A"}, {"A", "Crystal"}, {"revivePoints[1] names \"Crystal\", which is no checkpoint"}},
        ReviveCase{"lists_the_ground_instead", {"A"}, {"Ground"},
                   {"revivePoints[0] names \"Ground\", which is no checkpoint", "checkpoint \"A\" is not listed"}},
        // An unset entry is the controller's own check's to report.
        ReviveCase{"unset_entry", {"A"}, {"A", ""}, {}},
        ReviveCase{"no_checkpoints_at_all", {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RevivePointsCheck, RunsWithTheLevelChecks) {
    engine::Runtime runtime;
    engine::SceneChecks checks;
    game::RegisterGameSceneChecks(checks, std::make_shared<engine::AnimationLibrary>(SHARDHOP_ASSET_DIR));
    engine::Scene& s = runtime.GetScene();
    s.BeginBuild("Level-4");
    // With no controller in the scene, nothing can list this checkpoint, and it must still be
    // reported.
    s.CreateEntity("Stray").Add<game::Checkpoint>();
    std::vector<std::string> problems;
    for (const auto& check : checks.All())
        if (s.Name().rfind(check.scenePrefix, 0) == 0) check.run(s, problems);
    int stray = 0;
    // Other level checks also complain about a scene this bare, so the matching lines are counted;
    // 1 shows that the check is registered, and not twice.
    for (const std::string& p : problems) stray += p.find("checkpoint \"Stray\" is not listed") != std::string::npos;
    EXPECT_EQ(stray, 1) << ::testing::PrintToString(problems);
}

}  // namespace
