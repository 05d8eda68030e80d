// The boat's sailing on a real physics world: waiting for the start, the
// course from the camera's heading and the fixed stick, the body's smoothed
// swing, and the fall off an edge onto lower water.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/character_mover.h"
#include "engine/platform/game_math.h"
#include "engine/ui/joystick.h"
#include "game/boat/player_water.h"
#include "support/game_world.h"

namespace {

using test_support::GameWorld;

struct Boat {
    engine::Entity* root = nullptr;
    engine::Entity* body = nullptr;
    engine::Entity* camera = nullptr;
    engine::Joystick* stick = nullptr;
    game::PlayerWater* water = nullptr;
};

// A solid block whose top is at `top`, centred on (x, z).
void Block(GameWorld& g, const char* name, float top, float x, float z, glm::vec3 size) {
    engine::Entity& e = g.Make(name, glm::vec3(x, top - size.y / 2, z));
    e.Add<engine::BoxCollider>().size = size;
}

Boat MakeBoat(GameWorld& g, glm::vec3 at, float cameraYaw) {
    Boat b;
    b.camera = &g.Make("MainCamera", glm::vec3(0, 6, -6));
    b.camera->SetRotation(engine::EulerToQuat(glm::vec3(30, cameraYaw, 0)));
    engine::Entity& stickEntity = g.Make("Stick");
    b.stick = &stickEntity.Add<engine::Joystick>();
    b.stick->kind = engine::JoystickKind::Fixed;
    b.root = &g.Make("Player", at, "Player");
    auto& mover = b.root->Add<engine::CharacterMover>();
    mover.radius = 0.6f;
    mover.height = 1.4f;
    mover.centre = glm::vec3(0, 0.7f, 0);
    b.body = &g.Scene().CreateEntity("Body");
    b.body->SetParent(b.root, false);
    b.water = &b.root->Add<game::PlayerWater>();
    b.water->characterController = &mover;
    b.water->fixedJoystick = b.stick;
    b.water->cam = b.camera;
    b.water->playerBody = b.body;
    return b;
}

float Yaw(const engine::Entity& e) { return engine::QuatToEuler(e.Rotation()).y; }

TEST(PlayerWaterTest, WaitsWithoutMovingOrFallingUntilStarted) {
    GameWorld g;
    // Nothing below it: a started boat would fall at once.
    Boat b = MakeBoat(g, glm::vec3(1, 5, 2), 0);
    g.Start();
    g.Frames(120);
    EXPECT_FALSE(b.water->isGameStarted);
    EXPECT_EQ(b.root->Position(), glm::vec3(1, 5, 2));
    EXPECT_EQ(b.water->velocityPlayer, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(b.water->gravityStart, -9.81f);

    b.water->StartMovingPlayer();
    g.Frames(1);
    EXPECT_LT(b.root->Position().y, 5.0f);
    EXPECT_GT(b.root->Position().z, 2.0f);
}

struct CourseCase {
    const char* name;
    float stickX, cameraYaw, course;
};

void PrintTo(const CourseCase& c, std::ostream* os) { *os << c.name; }

class PlayerWaterCourse : public ::testing::TestWithParam<CourseCase> {};

// Sailing on open water for a second: the boat covers `speed` along the
// course at once, while its body swings there with a 0.1 s smoothing time
// (critically damped: at 0.1 s it has covered 1 - 3/e^2, about 59%, of the
// swing; it never overshoots and it takes the shorter way round).
TEST_P(PlayerWaterCourse, SailsAtSpeedAlongTheCourseAndSwingsTheBody) {
    const CourseCase c = GetParam();
    GameWorld g;
    Block(g, "Water", 0.0f, 0, 0, glm::vec3(200, 1, 200));
    Boat b = MakeBoat(g, glm::vec3(0, 0, 0), c.cameraYaw);
    b.stick->SetAxes(glm::vec2(c.stickX, 0.0f));
    g.Start();
    EXPECT_NEAR(game::PlayerWater::CourseFor(c.stickX, c.cameraYaw), c.course, 1e-3f);
    b.water->StartMovingPlayer();

    const float swing = engine::DeltaAngle(0.0f, c.course);
    g.Frames(6);
    const float swung = engine::DeltaAngle(0.0f, Yaw(*b.body));
    if (std::fabs(swing) > 1e-3f) {
        EXPECT_NEAR(swung / swing, 1.0f - 3.0f * std::exp(-2.0f), 0.06f) << "after 0.1 s: " << swung;
    } else {
        EXPECT_NEAR(swung, 0.0f, 1e-3f);
    }

    g.Frames(54);
    const glm::vec3 p = b.root->Position();
    const float rad = c.course * 3.14159265f / 180.0f;
    EXPECT_NEAR(p.x, 7.0f * std::sin(rad), 0.05f);
    EXPECT_NEAR(p.z, 7.0f * std::cos(rad), 0.05f);
    EXPECT_NEAR(p.y, 0.0f, 0.05f) << "held on the water";
    EXPECT_NEAR(engine::DeltaAngle(Yaw(*b.body), c.course), 0.0f, 0.5f) << "the body has come round";
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlayerWaterCourse,
    ::testing::Values(CourseCase{"stick_at_rest", 0.0f, 0.0f, 0.0f},
                      CourseCase{"stick_at_rest_camera_east", 0.0f, 90.0f, 90.0f},
                      CourseCase{"full_right", 1.0f, 0.0f, 45.0f},
                      CourseCase{"full_left", -1.0f, 0.0f, -45.0f},
                      CourseCase{"half_right", 0.5f, 0.0f, 26.5651f},
                      // The body starts at 0 and the course is 215 = -145:
                      // it swings the shorter way, through -90.
                      CourseCase{"full_right_camera_south", 1.0f, 170.0f, 215.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Off the edge of a high pool onto the water 3 below: held at 2 a second while
// on the water, the fall grows by 9.81 each second until the probe finds the
// lower water, and is held at 2 again from the landing on.
TEST(PlayerWaterTest, SailsOffAnEdgeFallsUnderGravityAndLands) {
    GameWorld g;
    Block(g, "Pool", 0.0f, 0, 0, glm::vec3(10, 1, 6));          // ends at z = 3
    Block(g, "Lower", -3.0f, 0, 20, glm::vec3(10, 1, 60));
    Boat b = MakeBoat(g, glm::vec3(0, 0, 0), 0);
    g.Start();
    b.water->StartMovingPlayer();
    const float dt = 1.0f / 60.0f;
    const float held = game::PlayerWater::kGroundedFall + b.water->gravityNumber * dt;

    g.Frames(10);
    EXPECT_NEAR(b.water->velocityPlayer.y, held, 1e-4f) << "on the pool";

    // Sail on until the boat has dropped clear of the pool's top.
    int frames = 0;
    while (b.root->Position().y > -0.05f && frames < 120) {
        g.Frames(1);
        ++frames;
    }
    ASSERT_LT(frames, 120);
    const float vy0 = b.water->velocityPlayer.y;
    g.Frames(18);  // 0.3 s of falling, well short of the lower water
    ASSERT_GT(b.root->Position().y, -2.7f);
    EXPECT_NEAR(b.water->velocityPlayer.y - vy0, -9.81f * 0.3f, 1e-3f);
    EXPECT_FLOAT_EQ(b.water->gravityNumber, -9.81f);

    g.Frames(60);
    EXPECT_NEAR(b.root->Position().y, -3.0f, 0.05f) << "landed on the lower water";
    EXPECT_NEAR(b.water->velocityPlayer.y, held, 1e-4f) << "held down again";
}

}  // namespace
