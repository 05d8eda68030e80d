// The validator's check of a level scene, on scenes as authored (no creation
// callback has run), the way the validator builds them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/scene/schema.h"
#include "engine/anim/anim.h"
#include "engine/assets/assets.h"
#include "game/game.h"
#include "game/level/level_scene_checks.h"
#include "level_fixture.h"

namespace {

// A level made of the kit, left in its build as the validator leaves it.
struct Authored {
    // Declared first because the scene reference is taken from it, and because members are
    // destroyed in reverse order: the file source, which was given this runtime's registry, goes
    // before it.
    engine::Runtime runtime;
    std::unique_ptr<engine::JsonSceneSource> files;
    engine::Scene& scene = runtime.GetScene();
    // Borrowed pointers into the scene, set by the constructor so that the cases can break the
    // controller without looking it up.
    engine::Entity* controller = nullptr;
    game::GameController* gc = nullptr;

    // The components are registered before the source that reads prefabs through the registry. The
    // scene's name matters as well as its content, since the level check wants a number at its
    // end.
    explicit Authored(const std::string& name) {
        app::RegisterAllComponents(runtime.Registry());
        files = std::make_unique<engine::JsonSceneSource>(SHARDHOP_ASSET_DIR, runtime.Registry());
        scene.BeginBuild(name);
        levelfx::BuildLevel(scene, *files, levelfx::LevelLayout{});
        controller = scene.FindByUniqueName("GameController");
        gc = controller->Get<game::GameController>();
    }
    // Both checks append to one list, the schema's lines first, so a case's expected pieces must
    // follow that order. The list is made afresh on a call, and so shows the scene as it is after
    // a break.
    std::vector<std::string> Problems() {
        std::vector<std::string> p;
        engine::CheckSchemaFields(scene, p);
        game::CheckLevelScene(scene, p);
        return p;
    }
};

struct CheckCase {
    const char* name;
    // Changes the finished kit level before the checks run; it should spoil one thing, as the
    // number of lines is compared too.
    std::function<void(Authored&)> breakIt;
    const char* problem;  // a piece of the line expected
    // A piece of a second line the break brings with it in the kit, or null.
    const char* also = nullptr;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class LevelCheck : public ::testing::TestWithParam<CheckCase> {};

// The baseline for the table: as the untouched kit gives no lines, a line in a broken case comes
// from its break. The table's cases run under the suite name Table/LevelCheck, so this plain test
// can share the name.
TEST(LevelCheck, ACompleteLevelPasses) {
    Authored level("Level-7");
    EXPECT_EQ(level.Problems(), std::vector<std::string>{});
}

TEST_P(LevelCheck, ReportsTheBrokenInvariant) {
    const CheckCase& c = GetParam();
    Authored level("Level-7");
    c.breakIt(level);
    const std::vector<std::string> problems = level.Problems();
    // The count is exact, so a break that sets off a further complaint fails until the case names
    // it in `also`. Stopping here also keeps problems[0] from being read on an empty list.
    ASSERT_EQ(problems.size(), c.also ? 2u : 1u) << ::testing::PrintToString(problems);
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    if (c.also) {
        EXPECT_NE(problems[1].find(c.also), std::string::npos) << problems[1];
    }
}

// Dereferences the result unchecked, so the name must belong to exactly one entity of the kit
// level.
engine::Entity& Find(Authored& l, const char* name) { return *l.scene.FindByUniqueName(name); }

// Assigning {} to a reference unsets it, and clearing a picture's path does the same for a
// picture. An inactive hero or popup is expected to give the same line as an untagged one: the
// level must have it both tagged and active.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelCheck,
    ::testing::Values(
        CheckCase{"no_hero", [](Authored& l) { Find(l, "Player").SetTag("Untagged"); }, "tagged \"Player\""},
        CheckCase{"hero_inactive", [](Authored& l) { Find(l, "Player").SetActive(false); }, "tagged \"Player\""},
        CheckCase{"hero_without_controller",
                  [](Authored& l) {
                      // Takes the tag off the real hero first, leaving the statue as the sole
                      // holder of "Player"; the complaint is then about the missing hero component
                      // and not about a missing tag.
                      Find(l, "Player").SetTag("Untagged");
                      l.scene.CreateEntity("Statue").SetTag("Player");
                  },
                  "carries no level hero"},
        CheckCase{"popup_inactive", [](Authored& l) { Find(l, "GameOverPopup").SetActive(false); },
                  "tagged \"GameOverText\""},
        CheckCase{"popup_untagged", [](Authored& l) { Find(l, "GameOverPopup").SetTag("Untagged"); },
                  "tagged \"GameOverText\""},
        CheckCase{"controller_untagged", [](Authored& l) { l.controller->SetTag("Untagged"); },
                  "on an entity tagged \"GameController\""},
        // The kit's screens sit under the controller: hiding it hides the popup too.
        CheckCase{"controller_inactive", [](Authored& l) { l.controller->SetActive(false); }, "must be active",
                  "tagged \"GameOverText\""},
        CheckCase{"second_controller",
                  [](Authored& l) {
                      engine::Entity& e = l.scene.CreateEntity("Spare");
                      // An untagged controller is a problem of its own, as controller_untagged
                      // shows, and would add a line to the one expected here.
                      e.SetTag("GameController");
                      auto& gc = e.Add<game::GameController>();
                      // copy the author fields so only the count is wrong
                      gc.cameraFollow = l.gc->cameraFollow;
                      // The schema check looks at the spare controller too, so a required field
                      // left out of this list would add an "is not set" line and break the count
                      // of one. A new required field of GameController has to be copied here as
                      // well.
                      gc.gameOverTab = l.gc->gameOverTab;
                      gc.winnerSound = l.gc->winnerSound;
                      gc.loserSound = l.gc->loserSound;
                      gc.pleaseWait = l.gc->pleaseWait;
                      gc.currentLevelText = l.gc->currentLevelText;
                      gc.gameOverStarsImage = l.gc->gameOverStarsImage;
                      // Four pictures in the kit: three_star_pictures below drops the last one and
                      // expects "lists 3 pictures".
                      gc.starSprites = l.gc->starSprites;
                      gc.crystalText = l.gc->crystalText;
                      gc.starLeft = l.gc->starLeft;
                      gc.starVFXLeft = l.gc->starVFXLeft;
                      gc.starMiddle = l.gc->starMiddle;
                      gc.starVFXMiddle = l.gc->starVFXMiddle;
                      gc.starRight = l.gc->starRight;
                      gc.starVFXRight = l.gc->starVFXRight;
                      gc.firstStarProgressImage = l.gc->firstStarProgressImage;
                      gc.secondStarProgressImage = l.gc->secondStarProgressImage;
                      gc.thirdStarProgressImage = l.gc->thirdStarProgressImage;
                      gc.yellowStarProgressBackground = l.gc->yellowStarProgressBackground;
                      gc.blueStarProgressBackground = l.gc->blueStarProgressBackground;
                      gc.starProgressSlider = l.gc->starProgressSlider;
                      gc.reviveTimer = l.gc->reviveTimer;
                      // Both controllers share the same checkpoints; an empty list here would be
                      // reported, as in no_checkpoint.
                      gc.revivePoints = l.gc->revivePoints;
                      gc.reloadButtonObject = l.gc->reloadButtonObject;
                      gc.reviveAudio = l.gc->reviveAudio;
                  },
                  "exactly one GameController; found 2"},
        CheckCase{"three_star_pictures", [](Authored& l) { l.gc->starSprites.pop_back(); }, "lists 3 pictures"},
        CheckCase{"empty_star_picture", [](Authored& l) { l.gc->starSprites[2].path.clear(); },
                  "starSprites[2] is not set"},
        CheckCase{"no_checkpoint", [](Authored& l) { l.gc->revivePoints.clear(); }, "revivePoints lists nothing"},
        CheckCase{"no_follow_camera", [](Authored& l) { l.gc->cameraFollow = {}; }, "cameraFollow is not set"},
        CheckCase{"no_win_panel", [](Authored& l) { l.gc->gameOverTab = {}; }, "gameOverTab is not set"},
        CheckCase{"no_reload_button", [](Authored& l) { l.gc->reloadButtonObject = {}; }, "reloadButtonObject"},
        CheckCase{"no_revive_timer", [](Authored& l) { l.gc->reviveTimer = {}; }, "reviveTimer"},
        CheckCase{"no_yellow_marker", [](Authored& l) { l.gc->yellowStarProgressBackground.path.clear(); },
                  "yellowStarProgressBackground"},
        CheckCase{"button_without_target",
                  [](Authored& l) { Find(l, "ReviveButton").Get<engine::Button>()->target = {}; },
                  "button \"ReviveButton\" calls GameController.RevivePressButton"}),
    [](const auto& info) { return std::string(info.param.name); });

// "Level-Bonus" has the prefix of a level but no number after it. The kit in it is complete, so
// the name must account for the single line.
TEST(LevelCheck, NameMustEndInALevelNumber) {
    Authored level("Level-Bonus");
    const std::vector<std::string> problems = level.Problems();
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_NE(problems[0].find("level number"), std::string::npos);
}

TEST(LevelCheck, RunsForLevelScenesOnly) {
    engine::SceneChecks checks;
    game::RegisterGameSceneChecks(checks, std::make_shared<engine::AnimationLibrary>(SHARDHOP_ASSET_DIR));
    // Every game check is scoped to its kind of scene.
    for (const auto& check : checks.All()) EXPECT_FALSE(check.scenePrefix.empty());
    // An empty scene breaks a level's first invariant only when it is a level.
    auto controllerMissing = [&](const char* sceneName) {
        // A runtime of its own for each name, so nothing from one scene carries over into the
        // next; the registered checks are shared.
        engine::Runtime runtime;
        engine::Scene& s = runtime.GetScene();
        s.BeginBuild(sceneName);
        std::vector<std::string> problems;
        // Picks checks as a prefix match on the scene's name, leaving out those that merely warn:
        // "Level-3" gets the level's checks, "Battle-2" and "Start" do not.
        for (const auto& check : checks.All())
            if (!check.warns && s.Name().rfind(check.scenePrefix, 0) == 0) check.run(s, problems);
        // Drops the unfinished build before the runtime goes out of scope; the problems are
        // already copied out as text.
        s.AbortBuild();
        // Matches the start of the line up to the semicolon, so the count found, which follows it,
        // plays no part.
        for (const std::string& p : problems)
            if (p.rfind("a level needs exactly one GameController;", 0) == 0) return true;
        return false;
    };
    EXPECT_TRUE(controllerMissing("Level-3"));
    // This scene and the menu may well report problems of their own when empty; what counts is
    // that the level's line is not among them.
    EXPECT_FALSE(controllerMissing("Battle-2"));
    EXPECT_FALSE(controllerMissing("Start"));
}

}  // namespace
