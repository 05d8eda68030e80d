// The sun's box for the shadow map: it holds what the camera sees up to the
// shadow distance, reaches towards the light for casters outside the view,
// and moves only in whole texels so shadow edges hold still.
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/platform/game_math.h"
#include "engine/render/shadow_view.h"

namespace {

using engine::Pose;
using engine::ShadowView;

constexpr float kFov = 60.0f, kAspect = 16.0f / 9.0f, kNear = 0.1f, kDistance = 40.0f, kReach = 30.0f;
constexpr int kMap = 2048;

glm::vec3 LightClip(const ShadowView& s, glm::vec3 p) { return glm::vec3(s.viewProjection * glm::vec4(p, 1.0f)); }

Pose Eye(glm::vec3 at, glm::vec3 euler) { return Pose{at, engine::EulerToQuat(euler), glm::vec3(1.0f)}; }

// The corners of the camera's view between the near clip and `depth`.
std::vector<glm::vec3> SliceCorners(const Pose& eye, float depth) {
    std::vector<glm::vec3> out;
    const float t = std::tan(glm::radians(kFov) * 0.5f);
    for (float d : {kNear, depth})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                out.push_back(eye.position + eye.rotation * glm::vec3(sx * d * t * kAspect, sy * d * t, d));
    return out;
}

TEST(ShadowView, HoldsTheViewUpToTheShadowDistance) {
    struct Case {
        const char* what;
        Pose eye;
        glm::vec3 travel;
    };
    const Case cases[] = {
        {"level camera, slanted sun", Eye({0, 6, -4}, {45, 0, 0}), {0.3f, -0.8f, 0.5f}},
        {"turned camera", Eye({-9, 7, 40}, {40, 135, 0}), {0.3f, -0.8f, 0.5f}},
        {"sun straight down", Eye({3, 14, -16}, {46, 0, 0}), {0, -1, 0}},
        {"low sun along the view", Eye({0, 6, -4}, {45, 0, 0}), {0, -0.1f, 1}},
        {"no direction at all", Eye({0, 6, -4}, {45, 0, 0}), {0, 0, 0}},
    };
    for (const Case& c : cases) {
        ShadowView s = ShadowView::Fit(c.eye, kFov, kAspect, kNear, kDistance, c.travel, kReach, kMap);
        for (glm::vec3 p : SliceCorners(c.eye, kDistance)) {
            glm::vec3 q = LightClip(s, p);
            for (int i = 0; i < 3; ++i) {
                ASSERT_TRUE(std::isfinite(q[i])) << c.what;
                EXPECT_LE(std::abs(q[i]), 1.0f + 1e-4f) << c.what << " corner axis " << i;
            }
        }
        // A caster up to the reach towards the sun from the far corner still
        // lands in the map, in front of what it shades.
        glm::vec3 travel = glm::length(c.travel) > 0 ? glm::normalize(c.travel) : glm::vec3(0, -1, 0);
        glm::vec3 corner = SliceCorners(c.eye, kDistance).back();
        glm::vec3 caster = corner - travel * (kReach * 0.95f);
        EXPECT_GE(LightClip(s, caster).z, -1.0f) << c.what;
        EXPECT_LT(LightClip(s, caster).z, LightClip(s, corner).z) << c.what;
    }
}

TEST(ShadowView, CoversNoMoreThanTheSliceNeeds) {
    // Never bigger than the sphere around the slice (plus one size step), so
    // the texels are as fine as the view allows.
    Pose eye = Eye({0, 6, -4}, {45, 0, 0});
    ShadowView s = ShadowView::Fit(eye, kFov, kAspect, kNear, kDistance, {0.3f, -0.8f, 0.5f}, kReach, kMap);
    std::vector<glm::vec3> c = SliceCorners(eye, kDistance);
    float farDiagonal = glm::distance(c[4], c[7]);
    EXPECT_LE(s.side, farDiagonal * 1.2f + ShadowView::kSizeStep);
    EXPECT_NEAR(s.texelSize, s.side / kMap, 1e-6f);
}

TEST(ShadowView, CutToTheHeightsInViewItIsFinerAndStillHoldsThem) {
    // A level camera over ground between y = -1 and y = 6: the map covers
    // the ground it sees (points of the view at those heights) with smaller
    // texels than the whole slice would get.
    Pose eye = Eye({0, 6, -4}, {45, 0, 0});
    const glm::vec3 travel{0.3f, -0.8f, 0.5f};
    ShadowView whole = ShadowView::Fit(eye, kFov, kAspect, kNear, kDistance, travel, kReach, kMap);
    ShadowView cut = ShadowView::Fit(eye, kFov, kAspect, kNear, kDistance, travel, kReach, kMap, -1.0f, 6.0f);
    EXPECT_LT(cut.texelSize, whole.texelSize * 0.8f);
    const float t = std::tan(glm::radians(kFov) * 0.5f);
    int inside = 0;
    for (float u = -1.0f; u <= 1.0f; u += 0.125f)
        for (float v = -1.0f; v <= 1.0f; v += 0.125f)
            for (float d = 0.5f; d <= kDistance; d += 0.5f) {
                glm::vec3 p = eye.position + eye.rotation * glm::vec3(u * d * t * kAspect, v * d * t, d);
                if (p.y < -1.0f || p.y > 6.0f) continue;
                ++inside;
                glm::vec3 q = LightClip(cut, p);
                ASSERT_LE(std::abs(q.x), 1.0f + 1e-4f) << p.x << " " << p.y << " " << p.z;
                ASSERT_LE(std::abs(q.y), 1.0f + 1e-4f) << p.x << " " << p.y << " " << p.z;
                ASSERT_LE(std::abs(q.z), 1.0f + 1e-4f) << p.x << " " << p.y << " " << p.z;
            }
    EXPECT_GT(inside, 100);
    // Heights nothing in view reaches: the whole slice, as without a cut.
    ShadowView none = ShadowView::Fit(eye, kFov, kAspect, kNear, kDistance, travel, kReach, kMap, 500.0f, 600.0f);
    EXPECT_FLOAT_EQ(none.side, whole.side);
}

TEST(ShadowView, ReachesAcrossNoFurtherThanTheSurfacesThatTakeShadows) {
    // An island of 8 x 12 m seen over the sea: the map covers the island
    // with finer texels than the whole slice gets, and every point of the
    // island in the slice still lands in the map.
    Pose eye = Eye({0, 6, -4}, {45, 0, 0});
    const glm::vec3 travel{0.3f, -0.8f, 0.5f};
    const ShadowView::Box island[] = {{{-4, -1, 2}, {4, 0, 14}}, {{1, 0, 6}, {2, 3, 7}}};
    ShadowView whole = ShadowView::Fit(eye, kFov, kAspect, kNear, kDistance, travel, kReach, kMap, -1.0f, 3.0f);
    ShadowView fit =
        ShadowView::Fit(eye, kFov, kAspect, kNear, kDistance, travel, kReach, kMap, -1.0f, 3.0f, island);
    EXPECT_LT(fit.side, whole.side * 0.7f);
    for (float x = -4; x <= 4; x += 0.5f)
        for (float z = 2; z <= 14; z += 0.5f) {
            glm::vec3 q = LightClip(fit, {x, 0, z});
            ASSERT_LE(std::abs(q.x), 1.0f + 1e-4f) << x << " " << z;
            ASSERT_LE(std::abs(q.y), 1.0f + 1e-4f) << x << " " << z;
        }
    // Surfaces wider than the slice do not widen it; ones wholly outside it
    // leave the slice as it is.
    const ShadowView::Box wide[] = {{{-500, -1, -500}, {500, 0, 500}}};
    EXPECT_FLOAT_EQ(
        ShadowView::Fit(eye, kFov, kAspect, kNear, kDistance, travel, kReach, kMap, -1.0f, 3.0f, wide).side,
        whole.side);
    const ShadowView::Box away[] = {{{900, 0, 900}, {901, 1, 901}}};
    EXPECT_FLOAT_EQ(
        ShadowView::Fit(eye, kFov, kAspect, kNear, kDistance, travel, kReach, kMap, -1.0f, 3.0f, away).side,
        whole.side);
    // The last frame's side is kept while the view needs up to two steps
    // less, and given up when it needs more or much less.
    const float step = ShadowView::kSizeStep;
    auto sideAfter = [&](float last) {
        return ShadowView::Fit(eye, kFov, kAspect, kNear, kDistance, travel, kReach, kMap, -1.0f, 3.0f, island, last)
            .side;
    };
    EXPECT_FLOAT_EQ(sideAfter(fit.side + 2 * step), fit.side + 2 * step);
    EXPECT_FLOAT_EQ(sideAfter(fit.side + 3 * step), fit.side);
    EXPECT_FLOAT_EQ(sideAfter(fit.side - step), fit.side);
}

TEST(ShadowView, KeepsItsSizeAsTheCameraMovesAndEdgesMoveInWholeTexels) {
    const glm::vec3 travel{0.3f, -0.8f, 0.5f};
    const glm::vec3 euler{45, 20, 0};
    ShadowView first = ShadowView::Fit(Eye({0, 6, -4}, euler), kFov, kAspect, kNear, kDistance, travel, kReach, kMap);
    const glm::vec3 fixedPoint{1.234f, 0.5f, 7.89f};
    glm::vec3 at0 = LightClip(first, fixedPoint);
    for (glm::vec3 step : {glm::vec3(0.013f, 0, 0), glm::vec3(0.4f, 0.02f, 1.7f), glm::vec3(-5.31f, 1.1f, 12.9f)}) {
        for (float turn : {0.0f, 0.5f}) {
            ShadowView s = ShadowView::Fit(Eye(glm::vec3(0, 6, -4) + step, euler + glm::vec3(0, turn, 0)), kFov,
                                           kAspect, kNear, kDistance, travel, kReach, kMap);
            ASSERT_FLOAT_EQ(s.side, first.side) << "turn " << turn;
            // In map texels, a world point moves by whole numbers only.
            glm::vec3 at = LightClip(s, fixedPoint);
            for (int i = 0; i < 2; ++i) {
                float texels = (at[i] - at0[i]) * 0.5f * kMap;
                EXPECT_NEAR(texels, std::round(texels), 0.02f) << "axis " << i << " turn " << turn;
            }
        }
    }
}

}  // namespace

TEST(ShadowView, CanShadeOnlyWhatLiesInItsBoxAndReach) {
    // Boxes the map cannot darken are drawn without looking it up, so a
    // wrong answer here loses real shadows (or wastes the lookups).
    const Pose eye = Eye({0, 6, -4}, {45, 0, 0});
    const ShadowView s = ShadowView::Fit(eye, kFov, kAspect, kNear, kDistance, {0.3f, -0.8f, 0.5f}, kReach, kMap);
    const glm::vec3 forward = eye.rotation * glm::vec3(0, 0, 1);
    const glm::vec3 ahead = eye.position + forward * 10.0f;
    const glm::vec3 atReach = eye.position + forward * kDistance;
    const float push = s.texelSize * ShadowView::kNormalPushTexels;
    // The side of the sun's box that faces +x in the light's clip space, at
    // the point ahead: found by walking out from it.
    glm::vec3 across = glm::normalize(glm::vec3(glm::inverse(s.viewProjection) * glm::vec4(1, 0, 0, 0)));
    float toEdge = 0.0f;
    while (LightClip(s, ahead + across * toEdge).x < 1.0f) toEdge += 0.01f;
    const glm::vec3 edge = ahead + across * toEdge;
    struct Case {
        const char* what;
        ShadowView::Box box;
        bool shaded;
    };
    const Case cases[] = {
        {"a crate in view", {ahead - 0.5f, ahead + 0.5f}, true},
        {"ground reaching from under the eye to far beyond the reach",
         {glm::vec3(-30, -1, -10), glm::vec3(30, 0, 200)}, true},
        {"a platform just beyond the reach", {atReach + forward * 0.6f - 0.4f, atReach + forward * 0.6f + 0.4f}, false},
        {"a platform whose near edge is just inside it",
         {atReach - forward * 0.6f - 0.4f, atReach - forward * 0.6f + 0.4f}, true},
        {"a rock well outside the sun's box", {edge + across * 5.0f - 0.2f, edge + across * 5.0f + 0.2f}, false},
        {"a rock outside the box by less than the lookup's push",
         {edge + across * (push * 0.5f), edge + across * (push * 0.5f + 0.2f)}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(s.CanShade(c.box, eye.position, kDistance), c.shaded) << c.what;
}
