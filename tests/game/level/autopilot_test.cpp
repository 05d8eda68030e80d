// The autopilot: its route files and the stick it chooses for a direction.
#include <gtest/gtest.h>

#include "engine/platform/game_math.h"
#include "game/level/autopilot.h"
#include "game/level/player_controller.h"

namespace {

TEST(RouteTest, ReadsStepsAndSkipsComments) {
    game::Route r = game::ParseRoute("# a level\n\ngo 1 2\n  go -3.5 4 0.5  # half stick\njump\nwait 0.25\n");
    ASSERT_TRUE(r.errors.empty());
    ASSERT_EQ(r.steps.size(), 4u);
    EXPECT_EQ(r.steps[0].kind, game::RouteStep::Kind::Go);
    EXPECT_FLOAT_EQ(r.steps[0].target.x, 1.0f);
    EXPECT_FLOAT_EQ(r.steps[0].target.y, 2.0f);
    EXPECT_FLOAT_EQ(r.steps[0].value, 1.0f);
    EXPECT_FLOAT_EQ(r.steps[1].value, 0.5f);
    EXPECT_EQ(r.steps[1].line, 4);
    EXPECT_EQ(r.steps[2].kind, game::RouteStep::Kind::Jump);
    EXPECT_EQ(r.steps[3].kind, game::RouteStep::Kind::Wait);
    EXPECT_FLOAT_EQ(r.steps[3].value, 0.25f);
}

TEST(RouteTest, BadLinesAreNamedWithTheirNumber) {
    const char* bad[] = {"go 1", "go a 2", "go 1 2 1.5", "go 1 2 0", "jump high", "wait", "wait -1", "fly 1 2",
                         "go 1 2 nan", "waitfor 4 1", "waitfor 0 0 1", "waitfor 4 4 1", "waitfor 4 1 5",
                         "waitfor 4 2 2", "waitfor 4 -1 2", "steer 1", "steer 1 2 0", "steer 1 2 1.5", "turn",
                         "turn left", "turn 400", "turn 90 1", "waitfor 4 1", "waitfor 4 4 1"};
    for (const char* line : bad) {
        game::Route r = game::ParseRoute(std::string("go 0 0\n") + line + "\n");
        ASSERT_EQ(r.errors.size(), 1u) << line;
        EXPECT_EQ(r.errors[0].line, 2) << line;
        EXPECT_FALSE(r.errors[0].reason.empty());
    }
}

TEST(RouteTest, SteerReadsAWaypointAndAnOptionalDeflection) {
    game::Route r = game::ParseRoute("steer 2 30\nsteer -1 40 0.5\n");
    ASSERT_TRUE(r.errors.empty());
    ASSERT_EQ(r.steps.size(), 2u);
    EXPECT_EQ(r.steps[0].kind, game::RouteStep::Kind::Steer);
    EXPECT_FLOAT_EQ(r.steps[0].target.y, 30.0f);
    EXPECT_FLOAT_EQ(r.steps[0].value, 1.0f);
    EXPECT_FLOAT_EQ(r.steps[1].target.x, -1.0f);
    EXPECT_FLOAT_EQ(r.steps[1].value, 0.5f);
}

// The boat's course is the camera's heading plus atan(x): the stick the
// autopilot picks turns it onto the waypoint, or as far as the stick goes.
TEST(SteerTowardTest, InvertsTheBoatsCourseUpToTheDeflection) {
    struct Case {
        glm::vec2 dir;
        float yaw, deflection, stick;
    } cases[] = {
        {{0, 5}, 0, 1, 0},                       // dead ahead
        {{1, 2}, 0, 1, 0.5f},                    // atan(0.5) to the right
        {{-1, 2}, 0, 1, -0.5f},                  // and to the left
        {{1, 2}, 0, 0.3f, 0.3f},                 // held to the deflection
        {{3, 1}, 0, 1, 1},                       // beyond 45 degrees: the whole stick
        {{0, -4}, 0, 0.6f, 0.6f},                // straight behind: one whole side
        {{2, -1}, 90, 1, 0.5f},                  // a camera facing +x
        {{-5, -0.1f}, 270, 1, -0.02f},           // a camera facing -x, nearly ahead
        {{0, 0}, 0, 1, 0},                       // no direction
    };
    for (const Case& c : cases) {
        const float x = game::Autopilot::SteerToward(c.dir, c.yaw, c.deflection);
        EXPECT_NEAR(x, c.stick, 1e-3f) << c.dir.x << "," << c.dir.y << " yaw " << c.yaw;
    }
}

// Whatever the camera's turn, the stick the autopilot picks makes the hero's
// own steering run along the wanted direction, at the asked deflection.
TEST(StickTowardTest, InvertsTheHerosCameraRelativeSteering) {
    const glm::vec3 cameras[] = {{0, 0, 0}, {45, 0, 0}, {45, 90, 0}, {45, -90, 0}, {45, 180, 0}, {30, 37, 0}, {60, 200, 0}};
    const glm::vec3 wanted[] = {{0, 0, 1}, {1, 0, 0}, {-1, 0, 1}, {0.3f, 0, -2}, {-5, 0, -0.1f}};
    for (const glm::vec3& euler : cameras) {
        const glm::quat cam = engine::EulerToQuat(euler);
        for (const glm::vec3& d : wanted) {
            for (float deflection : {1.0f, 0.5f}) {
                const glm::vec2 s = game::Autopilot::StickToward(d, cam, deflection);
                EXPECT_NEAR(std::max(std::fabs(s.x), std::fabs(s.y)), deflection, 1e-5f);
                const glm::vec3 run = game::PlayerController::SteeringDirection(s.x, s.y, cam);
                EXPECT_NEAR(glm::dot(glm::normalize(run), glm::normalize(d)), 1.0f, 1e-4f)
                    << euler.x << "," << euler.y << " toward " << d.x << "," << d.z;
            }
        }
    }
}

TEST(StickTowardTest, NoDirectionOrACameraLookingStraightDownWithoutBasis) {
    EXPECT_EQ(game::Autopilot::StickToward(glm::vec3(0.0f), glm::quat(1, 0, 0, 0), 1.0f), glm::vec2(0.0f));
    // Looking straight down, forward flattens to nothing: no usable stick.
    const glm::quat down = engine::EulerToQuat(glm::vec3(90, 0, 0));
    EXPECT_EQ(game::Autopilot::StickToward(glm::vec3(0, 0, 1), down, 1.0f), glm::vec2(0.0f));
}

// A turn step swings the orbit camera's offset the way the orbit camera does
// (the second stick's x times its degrees per frame about the up axis) and
// stops on the asked heading, the shorter way round, without overshooting.
TEST(TurnStickTest, SwingsTheOrbitCameraOntoTheHeadingTheShorterWay) {
    struct Case {
        float start, target;
    } cases[] = {{0, 90}, {0, -90}, {10, 350}, {-170, 170}, {0, 180.0f - 0.25f}, {45, 37.3f}, {0, 360}, {20, 20.2f}};
    const float perFrame = 2.5f;
    for (const Case& c : cases) {
        glm::vec3 offset = glm::angleAxis(c.start * engine::kDeg2Rad, glm::vec3(0, 1, 0)) * glm::vec3(0, 6, -4);
        EXPECT_NEAR(game::Autopilot::OrbitHeading(offset), c.start, 1e-3f);
        float diff = std::fmod(c.target - c.start + 540.0f, 360.0f) - 180.0f;
        const int most = static_cast<int>(std::ceil(std::fabs(diff) / perFrame)) + 1;
        int frames = 0;
        for (float x; (x = game::Autopilot::TurnStick(game::Autopilot::OrbitHeading(offset), c.target, perFrame)) != 0.0f;
             ++frames) {
            ASSERT_LE(std::fabs(x), 1.0f);
            ASSERT_LE(frames, most) << c.start << " to " << c.target;
            offset = glm::angleAxis(x * perFrame * engine::kDeg2Rad, glm::vec3(0, 1, 0)) * offset;
        }
        float left = std::fmod(c.target - game::Autopilot::OrbitHeading(offset) + 540.0f, 360.0f) - 180.0f;
        EXPECT_LT(std::fabs(left), game::Autopilot::kTurnTolerance) << c.start << " to " << c.target;
        EXPECT_NEAR(offset.y, 6.0f, 1e-4f);
    }
}

}  // namespace

#include "hero_fixture.h"

namespace {

// The autopilot drives the hero of a code-built level: it lets go while the
// hero is dead, goes on after the revive and is done at the end of its route.
TEST(AutopilotDriveTest, WaitsOutADeathAndFinishesTheRoute) {
    herofx::HeroGame g;
    game::Autopilot pilot(g.runtime, game::ParseRoute("go 4 0\njump\nwait 0.2\ngo 4 3\n"));
    g.runtime.AddSystem(&pilot);
    herofx::LevelLayout layout;
    layout.volumes = {{"Trap", "Spikes"}};
    layout.checkpoints = {{0.0f, 0.0f, -3.0f}};
    g.Load(layout);
    g.Seconds(0.3f);
    EXPECT_GT(g.Hero().Position().x, 0.5f);
    EXPECT_EQ(pilot.StepIndex(), 0u);
    g.Touch("Trap");
    g.Frames(2);
    ASSERT_FALSE(g.Hero().ActiveSelf());
    g.Seconds(1.0f);
    EXPECT_FALSE(pilot.Finished());
    EXPECT_EQ(g.input.Stick(engine::StickControl::Steer), glm::vec2(0.0f));
    g.Named("Trap").SetPosition(glm::vec3(500.0f, 0.0f, 0.0f));
    g.Gc().CheckClosestCheckpoint();
    // Within the revive window: a revive without its button still reloads the level when it closes.
    g.Seconds(3.2f);
    EXPECT_TRUE(pilot.Finished());
    EXPECT_NEAR(g.Hero().Position().x, 4.0f, 0.4f);
    EXPECT_NEAR(g.Hero().Position().z, 3.0f, 0.4f);
    EXPECT_GE(g.Trace({"\"sound\"", "\"Jump\"", "\"play\""}).size(), 1u);
    EXPECT_EQ(g.input.Stick(engine::StickControl::Steer), glm::vec2(0.0f));
}

// The clock when the autopilot first moves the stick on `route`, in a level
// loaded after `framesBefore` frames of 1/60 s without one.
double StickLeavesRestAt(const char* route, int framesBefore) {
    herofx::HeroGame g;
    game::Autopilot pilot(g.runtime, game::ParseRoute(route));
    g.runtime.AddSystem(&pilot);
    g.Frames(framesBefore);
    g.Load(herofx::LevelLayout{});
    for (int f = 0; f < 400; ++f) {
        g.Frames(1);
        if (g.input.Stick(engine::StickControl::Steer) != glm::vec2(0.0f)) return g.runtime.Clock().Time();
    }
    return -1.0;
}

// waitfor rests the stick until the game clock's phase comes round, also
// when its window wraps past the period's end.
TEST(AutopilotDriveTest, WaitForRestsUntilTheClocksPhaseComesRound) {
    struct Case {
        const char* route;
        double leavesAt;  // the clock when the go after the waitfor starts
    } cases[] = {
        {"waitfor 2 1.5 1.8\ngo 4 0\n", 1.5},
        {"wait 1.7\nwaitfor 2 1.5 1.6\ngo 4 0\n", 3.5},
        {"wait 0.5\nwaitfor 2 1.9 0.2\ngo 4 0\n", 1.9},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(game::ParseRoute(c.route).errors.empty()) << c.route;
        EXPECT_NEAR(StickLeavesRestAt(c.route, 0), c.leavesAt, 1.0 / 60 + 1e-6) << c.route;
    }
}

// A wait on a phase counts from the level's start, not from the game's: a
// level entered 1.3 s into the game waits for its own phase.
TEST(AutopilotDriveTest, WaitForCountsFromTheLevelsStart) {
    struct Case {
        const char* route;
        double leavesAt;  // the clock when the go after the wait starts
    } cases[] = {
        {"waitfor 2 0.5 0.8\ngo 4 0\n", 1.3 + 0.5},
        {"wait 1\nwaitfor 2 1.9 0.2\ngo 4 0\n", 1.3 + 1.9},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(game::ParseRoute(c.route).errors.empty()) << c.route;
        EXPECT_NEAR(StickLeavesRestAt(c.route, 78), c.leavesAt, 2.0 / 60 + 1e-6) << c.route;  // 78 frames: 1.3 s
    }
}

}  // namespace
