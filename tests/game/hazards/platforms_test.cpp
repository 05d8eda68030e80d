// Moving, shrinking and falling platforms: the wave they follow, the axis
// they pick, shrink cycles side by side and the falling platform's triggers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "support/game_world.h"
#include "app/app.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "game/core/triangle_wave.h"
#include "game/hazards/drop_material_platform.h"
#include "game/hazards/obstacle_movement_script.h"
#include "game/hazards/slinking_obstacle.h"

using namespace engine;
using test_support::GameWorld;

namespace {

// The offset climbs from 0 to the stroke and back in 2 * stroke / speed seconds, 4 s for speed 2
// and stroke 4. At 3 s the wave has covered 6 of the 8 units there and back, which leaves it at 8
// - 6 = 2; at 5 s it has covered 10, which wraps to 2. A zero or NaN stroke must give 0 rather
// than spread NaN into a position.
TEST(TriangleWave, RunsUpAndBackFromTheGameClock) {
    struct Case {
        // A double, because a float near 1e7 can hold nothing finer than whole seconds and a
        // platform would move in jumps.
        double t;
        float speed, stroke, offset;
        const char* why;
    } cases[] = {
        {0.0, 2, 4, 0, "starts at the placed position"},
        {1.0, 2, 4, 2, "rising at speed 2"},
        {2.0, 2, 4, 4, "the far end after stroke / speed"},
        {3.0, 2, 4, 2, "on its way back"},
        {4.0, 2, 4, 0, "back home after a period"},
        {5.0, 2, 4, 2, "and again"},
        {1.0, -2, 4, 2, "a negative speed runs the wave backwards"},
        {3.0, 2, 0, 0, "no stroke: stands (the formula would divide by 0)"},
        {2.0, 0, 4, 0, "no speed: stands"},
        {2.0, 2, -4, -4, "a negative stroke runs on the negative side"},
        {1.0, 2, -4, -2, "... without jumping"},
        {1.0e7, 2, 4, 0, "a game that has run for months still lands on the wave"},
        {1.0, 2, NAN, 0, "a damaged stroke stands"},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(game::TriangleWave(c.t, c.speed, c.stroke), c.offset, 1e-4f) << c.why;
}

// The flags are not combined: the first one set, in the order x, y, z, takes the whole offset and
// the other axes keep their start. With none set the platform stands still.
TEST(ObstacleMovementScript, MovesOnOneAxisXBeforeYBeforeZ) {
    struct Case {
        bool x, y, z;
        glm::vec3 at2s;  // start (1, 2, 3), stroke 4, speed 2: offset 4 at 2 s
    } cases[] = {
        {true, true, true, {5, 2, 3}},
        {true, false, true, {5, 2, 3}},
        {false, true, true, {1, 6, 3}},
        {false, false, true, {1, 2, 7}},
        {false, false, false, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        // A new world also means a clock at 0. The wave follows the game clock, so in a shared
        // world the later cases would start partway through it.
        GameWorld w;
        Entity& e = w.Make("Platform", {1, 2, 3});
        auto& m = e.Add<game::ObstacleMovementScript>();
        m.maxDistance = 4;
        m.speed = 2;
        m.moveX = c.x;
        m.moveY = c.y;
        m.moveZ = c.z;
        w.Start();
        w.RunTo(2.0, 50);  // one physics step a frame, the last at 2 s
        const glm::vec3 p = e.Position();
        EXPECT_NEAR(glm::distance(p, c.at2s), 0.0f, 1e-3f) << c.x << c.y << c.z;
        // Stroke 4 at speed 2 makes a period of 4 s, so the platform is back where it was placed.
        w.RunTo(4.0, 50);
        EXPECT_NEAR(glm::distance(e.Position(), glm::vec3(1, 2, 3)), 0.0f, 1e-3f) << "home at 4 s";
    }
}

// A shrinking platform touched by the hero `touches` times, one frame apart.
struct Shrinker {
    GameWorld w;
    Entity* platform = nullptr;
    Entity* hero = nullptr;
    game::SlinkingObstacle* slink = nullptr;
    // The scale is set before Start, so that the size the script starts from, and later has to
    // grow back to, is the one asked for here.
    explicit Shrinker(glm::vec3 scale) {
        platform = &w.Make("Platform");
        platform->SetLocalScale(scale);
        Entity& sound = w.Make("ShrinkSound");
        sound.Add<AudioSource>().clip.path = "shrink.wav";
        slink = &platform->Add<game::SlinkingObstacle>();
        slink->shrinkAudio = sound.Get<AudioSource>();
        hero = &w.Make("Player", {0, 5, 0}, "Player");
        w.Start();
    }
    // Delivers the contact directly; neither the platform nor the hero has a collider here.
    // Several calls without a frame between them start their cycles together.
    void Touch() { platform->SendTriggerEnter(*hero); }
    // Frames until the X scale is 0.
    int FramesToVanish() {
        // Counts from 1 and looks at x alone. Returns -1 if x has not reached 0 within 1000
        // frames, which fails the callers' comparisons.
        for (int f = 1; f <= 1000; ++f) {
            w.Frames(1);
            if (platform->LocalScale().x <= 0.0f) return f;
        }
        return -1;
    }
};

// A cycle takes 0.005 off the scale per step, so one needs 1 / 0.005 = 200 frames. Two cycles take
// 0.01 a frame between them and need 100, four need 50.
TEST(SlinkingObstacle, EachTouchAddsACycleThatStepsTheSameScale) {
    struct Case {
        int touches;
        int frames;  // at 60 fps one step a frame: 1 / 0.005 steps per cycle
    } cases[] = {{1, 200}, {2, 100}, {4, 50}};
    for (const auto& c : cases) {
        Shrinker s(glm::vec3(1.0f));
        for (int i = 0; i < c.touches; ++i) s.Touch();
        // One frame of slack, since repeated float subtraction may land just above 0 and need
        // another step.
        EXPECT_NEAR(s.FramesToVanish(), c.frames, 1) << c.touches << " touches";
        EXPECT_EQ(s.w.Times("sound", "ShrinkSound", "play").size(), size_t(c.touches)) << "a sound per touch";
    }
}

TEST(SlinkingObstacle, StaysGoneTwoSecondsThenGrowsBackToItsSize) {
    Shrinker s(glm::vec3(1.0f));
    s.Touch();
    ASSERT_GT(s.FramesToVanish(), 0);
    // The moments below are measured from here: 2 s away, then the growth.
    const double vanished = s.w.Now();
    EXPECT_GE(s.platform->LocalScale().y, 0.0f) << "never turned inside out";
    s.w.RunTo(vanished + 1.9);
    EXPECT_LE(s.platform->LocalScale().x, 0.0f) << "still gone";
    // 100 steps of 0.025 s make 2.5 s, so at 2.4 s of growing the platform cannot be complete yet.
    s.w.RunTo(vanished + 2.0 + 2.4);
    EXPECT_LT(s.platform->LocalScale().x, 1.0f) << "growing takes 100 steps of 0.025 s at least";
    // Growing at about 0.3 a second takes 1 / 0.3 = 3.3 s, so 4 s leaves room for the last step.
    s.w.RunTo(vanished + 2.0 + 4.0);
    EXPECT_FLOAT_EQ(s.platform->LocalScale().x, 1.0f) << "exactly its size, no step beyond";
    EXPECT_EQ(s.slink->RunningCycles(), 0);
}

// The same step comes off every axis: 100 steps of 0.005 take 0.5, all of y but a quarter of x.
// From then on y has to stay at 0 while x goes on shrinking.
TEST(SlinkingObstacle, AnUnevenPlatformLosesItsProportionsButNeverGoesNegative) {
    Shrinker s(glm::vec3(2.0f, 0.5f, 2.0f));
    s.Touch();
    s.w.Frames(100);
    EXPECT_NEAR(s.platform->LocalScale().y, 0.0f, 1e-5f) << "y is used up after 100 steps";
    EXPECT_NEAR(s.platform->LocalScale().x, 1.5f, 1e-3f) << "while x has three quarters left";
    // Now 500 frames in. x was used up after 400, and the 100 since then are 1.7 s, still inside
    // the 2 s away.
    s.w.Frames(400);
    EXPECT_LE(s.platform->LocalScale().x, 0.0f);
    EXPECT_GE(s.platform->LocalScale().y, 0.0f) << "a negative scale would turn the platform inside out";
    EXPECT_GE(s.platform->LocalScale().z, 0.0f);
}

// Whatever its proportions, a platform comes back at the scale it was placed
// at, axis by axis, at any frame rate, after the same seconds.
TEST(SlinkingObstacle, RegrowsToItsOwnStartingScaleOnEveryAxis) {
    // The scales cover x as the largest axis, as the smallest and equal to the others, with
    // several touches and frame rates from 30 to 120.
    struct Case {
        glm::vec3 scale;
        int touches;
        float fps;
    } cases[] = {
        {{2.0f, 0.5f, 2.0f}, 1, 60}, {{2.0f, 0.5f, 2.0f}, 2, 30}, {{0.5f, 2.0f, 1.0f}, 1, 120},
        {{1.0f, 1.0f, 1.0f}, 3, 60}, {{3.0f, 0.2f, 0.7f}, 1, 30},
    };
    for (const Case& c : cases) {
        Shrinker s(c.scale);
        for (int i = 0; i < c.touches; ++i) s.Touch();
        // Gone after x / 0.3 s of steps at worst, 2 s away, back after x / 0.3 s.
        s.w.RunTo(s.w.Now() + 2.0 * c.scale.x / 0.3 + 2.0 + 0.2, c.fps);
        // x alone sets the time allowed. For x = 2 that is 2 * 2 / 0.3 + 2.2 = 15.5 s; the
        // platform with x = 0.5 gets 5.5 s although its y is 2, so a longer axis must not hold up
        // the cycle.
        const glm::vec3 got = s.platform->LocalScale();
        EXPECT_EQ(s.slink->RunningCycles(), 0) << c.scale.x << "," << c.scale.y << "," << c.scale.z;
        EXPECT_NEAR(got.x, c.scale.x, 1e-5f) << c.touches << " touches at " << c.fps << " fps";
        EXPECT_NEAR(got.y, c.scale.y, 1e-5f) << c.touches << " touches at " << c.fps << " fps";
        EXPECT_NEAR(got.z, c.scale.z, 1e-5f) << c.touches << " touches at " << c.fps << " fps";
    }
}

// 600 touches in 10 s would pile up cycles if each one started its own. The number running is
// capped at kMaxCycles, while the sound is played for every touch.
TEST(SlinkingObstacle, TouchedEveryFrameItsCyclesStayBounded) {
    Shrinker s(glm::vec3(1.0f));
    for (int f = 0; f < 600; ++f) {
        s.Touch();
        s.w.Frames(1);
        ASSERT_LE(s.slink->RunningCycles(), game::SlinkingObstacle::kMaxCycles);
        ASSERT_GE(s.platform->LocalScale().x, 0.0f);
    }
    EXPECT_EQ(s.w.Times("sound", "ShrinkSound", "play").size(), 600u) << "every touch is still heard";
    // Ten seconds without a touch, enough for the cycles still running to end.
    s.w.Frames(600);
    EXPECT_EQ(s.slink->RunningCycles(), 0);
    EXPECT_GE(s.platform->LocalScale().x, 1.0f);
    // Growing cycles may overshoot, but by no more than one step of 0.01 each; the last term is
    // for float error.
    EXPECT_LE(s.platform->LocalScale().x, 1.0f + game::SlinkingObstacle::kMaxCycles * 0.01f + 1e-4f);
}

// The falling platform with the game's own state machine and clips.
struct Dropper {
    GameWorld w;
    Entity* platform = nullptr;
    Entity* hero = nullptr;
    Entity* crab = nullptr;
    game::DropMaterialPlatform* drop = nullptr;
    // The platform gets the state machine from falling_platform.json, so the clips' own events
    // play the sound and make it ready again. No colliders are added; contacts are sent by hand.
    Dropper() {
        platform = &w.Make("Platform", {0, 2, 0});
        drop = &platform->Add<game::DropMaterialPlatform>();
        auto& anim = platform->Add<Animator>();
        anim.controller.path = "falling_platform.json";
        Entity& sound = w.Make("DropSound");
        sound.Add<AudioSource>().clip.path = "platform_drop.wav";
        drop->animator = &anim;
        drop->dropAudio = sound.Get<AudioSource>();
        hero = &w.Make("Player", {0, 3, 0}, "Player");
        crab = &w.Make("Crab", {0, 3, 0});
        w.Start();
    }
    // The platform's animation events since the start, oldest first. The list is never cleared, so
    // a step that triggers nothing shows as an unchanged log.
    std::vector<std::string> Log() {
        std::vector<std::string> out;
        for (const auto& e : w.Events("anim", "Platform")) out.push_back(e.detail);
        return out;
    }
};

// The hero's step sends Drop and marks the platform touched. While it is marked, a further step
// sends nothing and an exit by anybody, the crab included, sends Up. Unmarked, exits are ignored,
// and the crab's step does not mark it.
TEST(DropMaterialPlatform, DropsOnceOnTheHerosStepAndAsksUpOnAnyExit) {
    using Log = std::vector<std::string>;
    struct Step {
        const char* who;  // "hero" or "crab"
        bool enter;
        // The whole log up to and including this step, not just what the step added.
        Log after;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"on and off", {{"hero", true, {"trigger Drop"}}, {"hero", false, {"trigger Drop", "trigger Up"}}}},
        {"on again before it is ready",
         {{"hero", true, {"trigger Drop"}},
          {"hero", false, {"trigger Drop", "trigger Up"}},
          {"hero", true, {"trigger Drop", "trigger Up"}}}},
        {"another leaves while touched",
         {{"hero", true, {"trigger Drop"}}, {"crab", false, {"trigger Drop", "trigger Up"}}}},
        {"others neither drop it nor raise it untouched",
         {{"crab", true, {}}, {"crab", false, {}}, {"hero", false, {}}}},
    };
    for (const auto& c : cases) {
        Dropper d;
        for (const auto& s : c.steps) {
            Entity& who = std::string(s.who) == "hero" ? *d.hero : *d.crab;
            if (s.enter)
                d.platform->SendTriggerEnter(who);
            else
                d.platform->SendTriggerExit(who);
            d.w.Frames(1);
            EXPECT_EQ(d.Log(), s.after) << c.name;
        }
    }
}

// Follows one full round: the hero steps on at the start and leaves at 1 s, the platform is at the
// bottom at 3 s and back at y = 2 by 6 s. hasTouched stays set until the rise ends, and a new step
// counts again after that.
TEST(DropMaterialPlatform, ItsClipsSoundTheFallAndReadyItAgain) {
    Dropper d;
    d.platform->SendTriggerEnter(*d.hero);
    d.w.RunTo(1.0);
    EXPECT_EQ(d.w.Times("sound", "DropSound", "play").size(), 1u) << "the fall is heard once";
    EXPECT_TRUE(d.drop->hasTouched);
    d.platform->SendTriggerExit(*d.hero);
    d.w.RunTo(3.0);
    EXPECT_LT(d.platform->Position().y, -10.0f) << "down at the bottom, the hero's exit notwithstanding";
    d.w.RunTo(6.0);
    EXPECT_FALSE(d.drop->hasTouched) << "the rise's end readies it";
    EXPECT_NEAR(d.platform->Position().y, 2.0f, 1e-3f);
    d.platform->SendTriggerEnter(*d.hero);
    d.w.Frames(1);
    EXPECT_EQ(d.w.Times("anim", "Platform", "trigger Drop").size(), 2u) << "and it falls again";
}

// A hero who stays on a falling plank of a shipped level goes down with it
// into the sea: the plank stays at the bottom for a while before it rises,
// even though the hero's leaving it on the way down asked it up at once.
TEST(DropMaterialPlatform, APlankInTheLevelsDropsAHeroWhoStaysOnIt) {
    struct Case {
        const char* level;
        const char* plank;
    } cases[] = {
        {"Level-5", "FallingPlank1"}, {"Level-5", "FallingPlank4"}, {"Level-9", "FallingPlank2"},
        {"Level-9", "FallingPlank3"}, {"Level-10", "FallingPlank1"}, {"Level-10", "FallingPlank4"},
    };
    for (const Case& c : cases) {
        // Process id, level and plank go into the name so that test processes running side by side
        // do not overwrite each other's script and trace.
        const std::string stem = ::testing::TempDir() + "plank_" + std::to_string(getpid()) + "_" + c.level + c.plank;
        // Puts the hero on the plank at 1 s and ends the game at 6 s, with no input in between, so
        // the hero stays on it.
        std::ofstream(stem + ".txt") << "1 warp Player name:" << c.plank << "\n6 quit\n";
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        ASSERT_EQ(app::Main({"--headless", "--scene", c.level, "--script", stem + ".txt", "--trace", stem + ".jsonl"},
                            out, err),
                  0);
        std::fclose(out);
        std::fclose(err);
        // -1 means not seen. It also fails the checks below, so an event that never came cannot
        // pass for an early one.
        double dropAt = -1.0, diedAt = -1.0;
        std::ifstream in(stem + ".jsonl");
        for (std::string line; std::getline(in, line);) {
            const auto j = nlohmann::json::parse(line);
            // Events carry different fields, so each is read with a default. An "active" line
            // without "value" counts as true and is not taken for a death.
            const std::string ev = j.value("ev", ""), entity = j.value("entity", "");
            // The `dropAt < 0` test keeps the first drop and ignores later ones.
            if (ev == "anim" && entity == c.plank && j.value("trigger", "") == "Drop" && dropAt < 0) dropAt = j["t"];
            if (ev == "active" && entity == "Player" && !j.value("value", true) && diedAt < 0) diedAt = j["t"];
        }
        EXPECT_GE(dropAt, 1.0) << c.level << " " << c.plank << ": the hero's step drops it";
        EXPECT_GT(diedAt, dropAt) << c.level << " " << c.plank << ": and the hero falls into the sea";
        // With the drop soon after 1 s, this limit ends before the script quits at 6 s.
        EXPECT_LT(diedAt, dropAt + 4.0) << c.level << " " << c.plank;
    }
}

}  // namespace
