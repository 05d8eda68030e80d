/*
 * Checks the engine's scalar, angle, vector and rotation helpers against values worked out by
 * hand, and its random generator for repeatable draws and range ends. Angles passed to the Euler
 * functions are in degrees, while RotateTowards takes radians. Rotations are mostly tested by
 * turning an axis vector and comparing where it lands, which pins down the left-handed convention:
 * +z forward, +y up, +x right. The tests share no state, only a tolerant vector comparison.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/game_math.h"
#include "engine/platform/random.h"

using namespace engine;

namespace {
// Compares each component on its own, so a failure names the axis that is off.
void ExpectVec(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, ScalarHelpers) {
    // PingPong runs up to the length and back down, so its period is twice the length: for length
    // 2, 3.5 gives 4 - 3.5 = 0.5, and 4.5 wraps to 0.5.
    struct Case {
        const char* what;
        float got, want;
    } cases[] = {
        {"lerp mid", Lerp(2.0f, 4.0f, 0.5f), 3.0f},
        {"lerp clamps above", Lerp(2.0f, 4.0f, 1.7f), 4.0f},
        {"lerp clamps below", Lerp(2.0f, 4.0f, -3.0f), 2.0f},
        {"pingpong rising", PingPong(0.5f, 2.0f), 0.5f},
        {"pingpong top", PingPong(2.0f, 2.0f), 2.0f},
        {"pingpong falling", PingPong(3.5f, 2.0f), 0.5f},
        {"pingpong second period", PingPong(4.5f, 2.0f), 0.5f},
        {"move towards step", MoveTowards(0.0f, 10.0f, 3.0f), 3.0f},
        {"move towards arrives", MoveTowards(9.0f, 10.0f, 3.0f), 10.0f},
        {"move towards down", MoveTowards(5.0f, -10.0f, 2.0f), 3.0f},
        {"delta angle short way", DeltaAngle(350.0f, 10.0f), 20.0f},
        {"delta angle back", DeltaAngle(10.0f, 350.0f), -20.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, 1e-5f) << c.what;
}

TEST(Math, SmoothDampAngleGoesTheShortWayAndSettles) {
    float vel = 0.0f;
    float a = 350.0f;
    // The result is not stored in a, so the loop below starts from 350 again, with vel as this
    // call left it.
    const float first = SmoothDampAngle(a, 10.0f, vel, 0.1f, 0.02f);
    EXPECT_GT(first, 350.0f) << "from 350 towards 10 the short way is upwards through 360";
    for (int i = 0; i < 200; ++i) a = SmoothDampAngle(a, 10.0f, vel, 0.1f, 0.02f);
    // Compared as an angle difference because a may settle at 370, which is the same direction as
    // 10.
    EXPECT_NEAR(DeltaAngle(a, 10.0f), 0.0f, 0.01f);
}

TEST(Math, VectorHelpers) {
    ExpectVec(MoveTowards(glm::vec3(0), glm::vec3(10, 0, 0), 4.0f), {4, 0, 0});
    // Rotate-towards turns by at most the given angle and keeps the length.
    const glm::vec3 r = RotateTowards(glm::vec3(2, 0, 0), glm::vec3(0, 0, 5), kPi / 4.0f);
    // An eighth of a turn puts 2 * cos(45°) = 1.414 on both axes. The target's length of 5 plays
    // no part.
    ExpectVec(r, {std::sqrt(2.0f), 0, std::sqrt(2.0f)});
    // 10 radians is more than the quarter turn between them, so it stops at the target's direction
    // and keeps length 2.
    ExpectVec(RotateTowards(glm::vec3(2, 0, 0), glm::vec3(0, 0, 5), 10.0f), {0, 0, 2});
    // Slerp of positions: direction and length separately.
    ExpectVec(Slerp(glm::vec3(2, 0, 0), glm::vec3(0, 0, 4), 0.5f),
              glm::normalize(glm::vec3(1, 0, 1)) * 3.0f);
    // A factor above 1 is clamped, ending exactly on the target.
    ExpectVec(Slerp(glm::vec3(2, 0, 0), glm::vec3(0, 0, 4), 1.5f), {0, 0, 4});
}

TEST(Math, EulerConventionVectors) {
    const glm::vec3 fwd(0, 0, 1);
    ExpectVec(EulerToQuat({0, 90, 0}) * fwd, {1, 0, 0});
    ExpectVec(EulerToQuat({0, -90, 0}) * fwd, {-1, 0, 0});
    ExpectVec(EulerToQuat({90, 0, 0}) * fwd, {0, -1, 0});  // positive pitch looks down
    const float s = std::sqrt(0.5f);
    ExpectVec(EulerToQuat({45, 0, 0}) * fwd, {0, -s, s});
}

TEST(Math, EulerRoundTrip) {
    // Includes pitches of 90 and 270, where yaw and roll turn about the same axis and many angle
    // triples describe one rotation.
    const glm::vec3 cases[] = {{0, 0, 0}, {45, 0, 0}, {45, 90, 0}, {45, 270, 0}, {45, 180, 0},
                               {10, 20, 30}, {300, 200, 100}, {90, 30, 0}, {270, 0, 0}};
    for (const auto& e : cases) {
        const glm::quat q = EulerToQuat(e);
        const glm::vec3 back = QuatToEuler(q);
        const glm::quat q2 = EulerToQuat(back);
        // Rotations are compared, not angles, since the triple may come back different. q and -q
        // are the same rotation, hence the absolute value.
        EXPECT_NEAR(std::fabs(glm::dot(q, q2)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    // Angles come back in 0 to 360, so a yaw of -90 reads as 270.
    ExpectVec(QuatToEuler(EulerToQuat({45, -90, 0})), {45, 270, 0});
}

TEST(Math, LookRotation) {
    ExpectVec(LookRotation({1, 0, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    // The direction need not have unit length.
    ExpectVec(LookRotation({0, 0, 3}) * glm::vec3(1, 0, 0), {1, 0, 0});
    // right = cross(up, forward): looking along +x, right is -z.
    ExpectVec(LookRotation({1, 0, 0}) * glm::vec3(1, 0, 0), {0, 0, -1});
    // Here forward is parallel to up, so their cross product is zero and cannot supply the right
    // axis.
    ExpectVec(LookRotation({0, -1, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});  // straight down still works
    // A zero direction falls back to looking along +z.
    ExpectVec(LookRotation({0, 0, 0}) * glm::vec3(0, 0, 1), {0, 0, 1});
}

TEST(Random, RangesAndSeeding) {
    // Both generators must make the same calls in the same order, or their sequences drift apart.
    Random a(42), b(42);
    bool sawLow = false, sawHighInt = false;
    for (int i = 0; i < 20000; ++i) {
        const float f = a.Range(-1.0f, 1.0f);
        EXPECT_EQ(f, b.Range(-1.0f, 1.0f)) << "same seed, same draws";
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        // Integer arguments pick the overload that leaves out the upper end; the float one above
        // may return it.
        const int32_t n = a.Range(0, 3);
        EXPECT_EQ(n, b.Range(0, 3));
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 3) << "the upper end of an integer range is never drawn";
        sawLow |= n == 0;
        sawHighInt |= n == 2;
    }
    EXPECT_TRUE(sawLow && sawHighInt);
    // An empty integer range returns its lower end.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(2.5f, 2.5f), 2.5f);
}
