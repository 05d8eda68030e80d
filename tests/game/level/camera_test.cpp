// The follow camera, the perspective switcher, the orbit camera and the
// finish arrow.
#include <cmath>

#include "game/level/arrow_finish_direction.h"
#include "game/level/camera_turn_perspective.h"
#include "game/level/turn_camera_script.h"
#include "hero_fixture.h"

namespace {

using herofx::HeroGame;
using herofx::LevelLayout;

// Loads a level built in code, moves the hero, the sticks or the camera, runs frames, and compares
// the resulting transforms with positions and angles worked out in the test. The follow camera's
// target is the hero's position plus an offset, at first (0, 4.5, -4), and the perspective
// switcher changes that offset along with the camera's rotation. The orbit camera keeps an offset
// of its own, which the second stick swings round the hero. A level has to be loaded before the
// camera is looked up, and most checks need at least one frame after a change.
float Angle(const glm::quat& a, const glm::quat& b) {
    // The dot product gives the cosine of half the angle. Its sign is dropped because a quaternion
    // and its negative are one rotation, and it is capped at 1 because rounding just above that
    // would make acos return NaN.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))));
}

class CameraTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so no level, camera or stick setting
    // carries over.
    HeroGame g;
    engine::Entity& Cam() { return g.Named("MainCamera"); }
    // Looked up on each call rather than stored, and dereferenced unchecked: the level must be
    // loaded and its camera must carry the component.
    game::CameraFollow& Follow() { return *Cam().Get<game::CameraFollow>(); }
};

TEST_F(CameraTest, FollowGlidesTowardTheOffsetAtItsRate) {
    g.Load({});
    Follow().followSpeed = 2.0f;
    Cam().SetPosition(glm::vec3(10.0f, 10.0f, 10.0f));
    const glm::vec3 before = Cam().Position();
    // With the hero at the origin, for example, the camera would go from (10, 10, 10) to (8, 8.9,
    // 7.2).
    g.runtime.Frame(0.1f);
    // Factor 2 x 0.1 = 0.2 of the way, every axis.
    const glm::vec3 expect = before + (g.Hero().Position() + glm::vec3(0.0f, 4.5f, -4.0f) - before) * 0.2f;
    EXPECT_NEAR(glm::length(Cam().Position() - expect), 0.0f, 0.01f);
}

TEST_F(CameraTest, ALongFrameSnapsOntoTheTarget) {
    g.Load({});
    Follow().followSpeed = 2.0f;
    Cam().SetPosition(glm::vec3(30.0f, 20.0f, -10.0f));
    const glm::quat turn = Cam().Rotation();
    // Here 2 x 0.6 = 1.2, more than the whole way. The factor has to stop at 1, or the camera
    // would overshoot the target by a fifth of the distance.
    g.runtime.Frame(0.6f);
    const glm::vec3 target = g.Hero().Position() + glm::vec3(0.0f, 4.5f, -4.0f);
    EXPECT_NEAR(glm::length(Cam().Position() - target), 0.0f, 1e-4f);
    EXPECT_LT(Angle(Cam().Rotation(), turn), 1e-3f);  // position only
}

TEST_F(CameraTest, HoldsStillAfterAWin) {
    LevelLayout layout;
    layout.volumes = {{"Gate", "Finish"}};
    g.Load(layout);
    g.Frames(2);
    g.Touch("Gate");
    g.Frames(2);
    // A win removes the hero from the scene, unlike a death, which only deactivates it.
    ASSERT_EQ(g.Find("Player"), nullptr);
    EXPECT_TRUE(Follow().isGameOverCamera);
    const glm::vec3 at = Cam().Position();
    g.Seconds(1.0f);
    EXPECT_NEAR(glm::length(Cam().Position() - at), 0.0f, 1e-6f);
    // Even without the flag, a removed hero leaves nothing to follow.
    Follow().isGameOverCamera = false;
    g.Seconds(0.5f);
    EXPECT_NEAR(glm::length(Cam().Position() - at), 0.0f, 1e-6f);
}

TEST_F(CameraTest, StaysTrainedOnTheSpotOfDeathUntilTheRevive) {
    LevelLayout layout;
    layout.volumes = {{"Trap", "Spikes"}};
    layout.checkpoints = {{0.0f, 0.0f, 12.0f}};
    g.Load(layout);
    // Running first takes the hero away from its start, so the spot of death differs from both the
    // start and the checkpoint at z = 12.
    g.Stick(1.0f, 0.0f);
    g.Seconds(0.5f);
    g.Stick(0.0f, 0.0f);
    g.Touch("Trap");
    g.Frames(2);
    ASSERT_FALSE(g.Hero().ActiveSelf());
    // The deactivated hero keeps its position, so the target can still be worked out from it.
    const glm::vec3 spot = g.Hero().Position() + glm::vec3(0.0f, 4.5f, -4.0f);
    g.Seconds(3.0f);
    EXPECT_NEAR(glm::length(Cam().Position() - spot), 0.0f, 0.01f);
    g.Gc().CheckClosestCheckpoint();
    g.Seconds(3.0f);
    EXPECT_NEAR(glm::length(Cam().Position() - (g.Hero().Position() + glm::vec3(0.0f, 4.5f, -4.0f))), 0.0f, 0.01f);
}

TEST_F(CameraTest, PerspectiveCyclesWestSouthEastNorth) {
    g.Load({});
    g.Frames(1);
    auto& sw = *Cam().Get<game::CameraTurnPerspective>();
    EXPECT_EQ(sw.currentCameraAngleSetting, 0);
    // Not turned until the first press.
    EXPECT_LT(Angle(Cam().Rotation(), glm::quat(1, 0, 0, 0)), 1e-3f);
    struct View {
        int32_t number;
        glm::vec3 euler;
        float x, z;
    };
    // Rows are in the order of the presses, and the fourth brings the number back to 0. Each
    // offset lies 4 behind the view: a turn of -90 looks along -x, so the camera stands at x = +4.
    const View views[] = {{1, {45, -90, 0}, 4, 0}, {2, {45, 180, 0}, 0, 4}, {3, {45, 90, 0}, -4, 0},
                          {0, {45, 0, 0}, 0, -4}};
    for (const View& v : views) {
        sw.ChangePerspectiveButtonPressed();
        EXPECT_EQ(sw.currentCameraAngleSetting, v.number);
        EXPECT_LT(Angle(Cam().Rotation(), engine::EulerToQuat(v.euler)), 1e-3f) << v.number;
        EXPECT_FLOAT_EQ(Follow().offsetX, v.x);
        EXPECT_FLOAT_EQ(Follow().offsetZ, v.z);
        EXPECT_FLOAT_EQ(Follow().offsetY, 4.5f);
    }
    // The follow camera glides to the new side: west view, camera east of the hero.
    sw.ChangePerspectiveButtonPressed();
    // The offset changes at once but the position only glides, so it gets 3 s to settle.
    g.Seconds(3.0f);
    EXPECT_NEAR(Cam().Position().x - g.Hero().Position().x, 4.0f, 0.01f);
    // The west view turns the controls: stick up runs west (-x).
    Follow().isGameOverCamera = true;
    const glm::vec3 before = g.Hero().Position();
    g.Stick(0.0f, 1.0f);
    g.Frames(1);
    EXPECT_LT(g.Hero().Position().x - before.x, -0.01f);
    EXPECT_NEAR(g.Hero().Position().z - before.z, 0.0f, 1e-4f);
    // Five presses, two of them to the west view, leave a single such line, so it is not logged at
    // every press.
    EXPECT_EQ(g.Trace({"\"log\"", "\"45\""}).size(), 1u);
}

LevelLayout OrbitLevel(bool lookAtPlayer) {
    LevelLayout layout;
    // The flag is captured by value because the callback can run after this function has returned.
    layout.extra = [lookAtPlayer](engine::Scene& s) {
        engine::Entity& joy = s.CreateEntity("FixedJoystick");
        joy.SetTag("FixedJoy");
        auto& j = joy.Add<engine::Joystick>();
        j.kind = engine::JoystickKind::Fixed;
        // A stick apart from the steering one, so the orbit can be swung without running the hero.
        j.control = engine::StickControl::Second;
        engine::Entity& orbit = s.CreateEntity("OrbitCamera");
        orbit.SetPosition(glm::vec3(0.0f, 5.0f, -6.0f));
        orbit.SetEulerAngles(glm::vec3(30.0f, 0.0f, 0.0f));
        orbit.Add<game::TurnCameraScript>().lookAtPlayer = lookAtPlayer;
    };
    return layout;
}

TEST_F(CameraTest, OrbitAtRestKeepsItsTurnAndTrailsTheHero) {
    g.Load(OrbitLevel(false));
    g.Frames(1);
    engine::Entity& orbit = g.Named("OrbitCamera");
    const glm::quat turn = orbit.Rotation();
    auto& script = *orbit.Get<game::TurnCameraScript>();
    const glm::vec3 offset = script.cameraOffset;
    // With the hero close to the origin, the offset the script has taken equals the camera's
    // placed position.
    EXPECT_NEAR(glm::length(offset - glm::vec3(0.0f, 5.0f, -6.0f)), 0.0f, 0.01f);
    g.Stick(1.0f, 0.0f);
    g.Seconds(1.0f);
    g.Stick(0.0f, 0.0f);
    g.Seconds(1.0f);
    EXPECT_FALSE(script.rotateAroundPlayer);
    EXPECT_LT(Angle(orbit.Rotation(), turn), 1e-3f);
    EXPECT_NEAR(glm::length(orbit.Position() - (g.Hero().Position() + offset)), 0.0f, 0.01f);
}

TEST_F(CameraTest, OrbitSwingsTwoAndAHalfDegreesAFrameAtFullStickAndLooksAtTheHero) {
    g.Load(OrbitLevel(false));
    g.Frames(1);
    engine::Entity& orbit = g.Named("OrbitCamera");
    auto& script = *orbit.Get<game::TurnCameraScript>();
    const glm::vec3 start = script.cameraOffset;
    g.input.SetStick(engine::StickControl::Second, glm::vec2(1.0f, 0.0f));
    // The swing is per frame, not per second: 10 x 2.5 = 25 degrees.
    g.Frames(10);
    EXPECT_TRUE(script.rotateAroundPlayer);
    // Compares the offsets' headings about the vertical. The start lies at 180 degrees, right
    // where atan2 jumps to -180, so plain subtraction could give 335 instead of 25; DeltaAngle
    // takes the short way round.
    const float turned = engine::DeltaAngle(glm::degrees(std::atan2(start.x, start.z)),
                                            glm::degrees(std::atan2(script.cameraOffset.x, script.cameraOffset.z)));
    EXPECT_NEAR(std::fabs(turned), 25.0f, 1e-2f);
    // An unchanged length shows that the offset was turned, not stretched or pulled in.
    EXPECT_NEAR(glm::length(script.cameraOffset), glm::length(start), 1e-4f);
    // Swinging, it aims at the hero.
    const glm::vec3 toHero = glm::normalize(g.Hero().Position() - orbit.Position());
    // The level was built with lookAtPlayer off, so this aim comes from the swing itself.
    EXPECT_NEAR(glm::dot(orbit.Forward(), toHero), 1.0f, 1e-4f);
}

TEST_F(CameraTest, ArrowKeepsItsHeadingOnTheFinishLyingTilted) {
    LevelLayout layout;
    layout.extra = [](engine::Scene& s) {
        engine::Entity& finish = s.CreateEntity("Gate");
        finish.SetTag("Finish");
        finish.SetPosition(glm::vec3(20.0f, 0.0f, 20.0f));
    };
    g.Load(layout);
    g.Frames(1);
    engine::Entity& arrow = g.Named("Player/FinishArrow");
    const glm::vec3 e = arrow.EulerAngles();
    // Pitched by 90 degrees, the arrow lies flat with its forward axis pointing down, which leaves
    // its up axis to show the way. The gate is 20 along both x and z, hence the heading of 45.
    EXPECT_NEAR(e.x, 90.0f, 1e-2f);
    EXPECT_NEAR(e.y, 45.0f, 0.5f);
    // The arrow's own up is the heading: it points along the ground at the gate.
    const glm::vec3 heading = arrow.Up();
    EXPECT_NEAR(heading.y, 0.0f, 1e-3f);
    // Heights are set to zero on both sides, so that only the direction along the ground is
    // compared.
    const glm::vec3 toGate = glm::normalize(glm::vec3(20.0f, 0.0f, 20.0f) - glm::vec3(arrow.Position().x, 0.0f, arrow.Position().z));
    EXPECT_NEAR(glm::dot(heading, toGate), 1.0f, 1e-2f);
    // Running past the gate turns it round.
    g.Hero().SetPosition(glm::vec3(40.0f, 0.0f, 20.0f));
    // From x = 40 the gate at x = 20 lies along -x. One frame is enough, so the arrow turns at
    // once rather than gliding.
    g.Frames(1);
    EXPECT_NEAR(arrow.Up().x, -1.0f, 1e-2f);
}

}  // namespace
