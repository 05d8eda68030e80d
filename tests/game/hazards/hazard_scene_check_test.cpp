// The validator's checks of hazards, enemies and the soundtrack, on a shipped
// level as authored (no creation callback has run): Level-10 holds one of
// each kind. Each case breaks one invariant and expects its line.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/scene/schema.h"
#include "app/runner.h"
#include "engine/anim/anim.h"
#include "engine/anim/animator.h"
#include "engine/assets/assets.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "game/audio/audio_registration.h"
#include "game/audio/background_soundtrack_script.h"
#include "game/audio/enemy_audio_loop.h"
#include "game/enemies/canon_script.h"
#include "game/enemies/enemies_registration.h"
#include "game/enemies/flat_enemy_movement.h"
#include "game/hazards/door_button.h"
#include "game/hazards/hazards_registration.h"

namespace {

// A shipped level held open in the middle of its build: BeginBuild and Build have run, FinishBuild
// has not, so components still hold the values read from the file. A test changes a field through
// Named and then collects the validators' lines with Problems. Member order counts, since `scene`
// is a reference into `runtime` and must be initialised after it.
struct Authored {
    engine::Runtime runtime;
    // Held by pointer because it takes the registry and is created in the constructor body, once
    // the components are registered.
    std::unique_ptr<engine::JsonSceneSource> files;
    engine::AnimationLibrary library{SHARDHOP_ASSET_DIR};
    engine::Scene& scene = runtime.GetScene();

    Authored() {
        // Has to come before Build, which needs the component types in the registry to turn the
        // level's JSON into components.
        app::RegisterAllComponents(runtime.Registry());
        files = std::make_unique<engine::JsonSceneSource>(SHARDHOP_ASSET_DIR, runtime.Registry());
        scene.BeginBuild("Level-10");
        files->Build(scene, "Level-10");
    }
    ~Authored() {
        // Emptied first, then closed: FinishBuild is where creation callbacks run, and with no
        // entities left none of them meets a deliberately broken level.
        scene.Clear();
        scene.FinishBuild();
    }
    // Throws instead of returning null, so an entity renamed in the level fails the test with its
    // name rather than crashing at the first Get.
    engine::Entity& Named(const char* name) {
        engine::Entity* e = scene.FindByUniqueName(name);
        if (e == nullptr) throw std::runtime_error(std::string("no entity ") + name);
        return *e;
    }
    // The order of the checks is part of the contract: their lines are appended to one list, and
    // the broken cases compare that list by index.
    std::vector<std::string> Problems() {
        std::vector<std::string> p;
        engine::CheckSchemaFields(scene, p);
        game::CheckHazardScene(scene, p);
        game::CheckEnemyScene(scene, p);
        game::CheckSoundtrackScene(scene, p);
        game::CheckHazardAnimations(scene, library, p);
        game::CheckEnemyAnimations(scene, library, p);
        return p;
    }
};

// The baseline for the cases below: as the untouched level yields no lines, whatever they find was
// caused by their own change.
TEST(HazardChecks, TheShippedLevelPasses) {
    Authored level;
    EXPECT_EQ(level.Problems(), std::vector<std::string>{});
}

TEST(HazardChecks, EachBrokenInvariantIsReported) {
    struct Case {
        const char* name;
        // Runs on the authored level before the checks. It should break one thing, or the number
        // of lines no longer matches.
        std::function<void(Authored&)> breakIt;
        std::vector<std::string> lines;  // a piece of each line expected, in order
    } cases[] = {
        {"a door switch without its door",
         [](Authored& l) { l.Named("Switch").Get<game::DoorButton>()->doorObject = {}; },
         {"\"Switch\": DoorButton.doorObject is not set"}},
        {"a switch without a trigger of its own",
         [](Authored& l) { l.Named("Switch").Get<engine::BoxCollider>()->isTrigger = false; },
         {"\"Switch\" reacts to the hero's touch but has no trigger collider"}},
        {"a cannon without its ball",
         [](Authored& l) { l.Named("Cannon").Get<game::CanonScript>()->cannonBall = {}; },
         {"\"Cannon\": CanonScript.cannonBall is not set"}},
        {"a cannon without the ball's body",
         [](Authored& l) { l.Named("Cannon").Get<game::CanonScript>()->ballRb = {}; },
         {"\"Cannon\": CanonScript.ballRb is not set"}},
        {"a cannon that cannot fire",
         [](Authored& l) { l.Named("Cannon").Get<game::CanonScript>()->speed = 0.0f; },
         {"\"Cannon\": CanonScript.speed is 0"}},
        {"a patroller with a patrol but no axis",
         [](Authored& l) { l.Named("Crab").Get<game::FlatEnemyMovement>()->moveX = false; },
         {"\"Crab\": FlatEnemyMovement has a patrol of 7.0"}},
        {"a patroller on an axis with no stroke",
         [](Authored& l) { l.Named("Crab").Get<game::FlatEnemyMovement>()->maxDistance = 0.0f; },
         {"\"Crab\": FlatEnemyMovement patrols an axis but its maxDistance is 0"}},
        {"a soundtrack with nothing to play",
         [](Authored& l) { l.Named("Soundtrack").Get<game::BackgroundSoundtrackScript>()->loopAudioList.clear(); },
         {"\"Soundtrack\": BackgroundSoundtrackScript.loopAudioList is empty"}},
        {"two soundtracks",
         [](Authored& l) { l.Named("Guard").Add<game::BackgroundSoundtrackScript>(); },
         {"\"Guard\": BackgroundSoundtrackScript.loopAudioList is empty",
          "\"Guard\": BackgroundSoundtrackScript needs an AudioSource", "found 2"}},
        {"an enemy that does not growl",
         [](Authored& l) { l.Named("Guard").Get<game::EnemyAudioLoop>()->growlAudio = {}; },
         {"\"Guard\": EnemyAudioLoop.growlAudio is not set"}},
        {"a shot that would not hurt the hero",
         [](Authored& l) { l.Named("Shot0").SetTag("Untagged"); },
         {"EnemyShot.projectiles[0] \"Shot0\" must be tagged \"EnemyProjectile\""}},
        {"a falling platform whose clips lack its triggers and events",
         [](Authored& l) { l.Named("FallingPlank1").Get<engine::Animator>()->controller.path = "door.json"; },
         {"\"FallingPlank1\": anim/door.json has no trigger \"Drop\"", "no trigger \"Up\"",
          "no clip of anim/door.json calls PlayDropAudio", "calls PlayerHasTouchedToFalse"}},
        {"a guard whose animation has no attack",
         [](Authored& l) { l.Named("Guard").Get<engine::Animator>()->controller.path = "patroller.json"; },
         {"\"Guard\": anim/patroller.json has no trigger \"Attack 01\""}},
        {"a door switch whose door animation cannot slide",
         [](Authored& l) { l.Named("Door").Get<engine::Animator>()->controller.path = "door_switch.json"; },
         {"\"Switch\": anim/door_switch.json has no trigger \"doorDown\""}},
    };
    for (const auto& c : cases) {
        // Loaded afresh for each case, so one case's damage cannot show up in the next.
        Authored level;
        c.breakIt(level);
        const std::vector<std::string> problems = level.Problems();
        // The count must match exactly, so a change that sets off an additional line fails too.
        // Giving "Guard" a second soundtrack, for instance, has to yield three lines: the empty
        // list, the absent AudioSource and the "found 2". It asserts because the loop indexes
        // `problems` by the expected count.
        ASSERT_EQ(problems.size(), c.lines.size()) << c.name << ": " << ::testing::PrintToString(problems);
        // Looks for a piece of each line, which leaves the rest of the wording free to change.
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_NE(problems[i].find(c.lines[i]), std::string::npos) << c.name << ": " << problems[i];
    }
}

}  // namespace
