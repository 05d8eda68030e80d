// From the left-handed world to the screen: where points land, what the
// frustum rejects, and which way front faces wind once projected.
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/platform/game_math.h"
#include "engine/render/view.h"

namespace {

using engine::Frustum;
using engine::Pose;
using engine::ViewSetup;

// Left undivided so that tests can read the sign of w, which tells in front from behind.
glm::vec4 Clip(const ViewSetup& v, glm::vec3 p) { return v.ViewProjection() * glm::vec4(p, 1.0f); }
// Meaningful only for w above 0: dividing by a negative w mirrors x and y.
glm::vec3 Ndc(const ViewSetup& v, glm::vec3 p) {
    glm::vec4 c = Clip(v, p);
    return glm::vec3(c) / c.w;
}

ViewSetup Looking(glm::vec3 eye, glm::vec3 eulerDegrees) {
    return ViewSetup::From(Pose{eye, engine::EulerToQuat(eulerDegrees), glm::vec3(1.0f)}, 60.0f, 0.1f, 100.0f,
                           16.0f / 9.0f);
}

TEST(ViewSetup, WorldAxesLandWhereThePlayerExpects) {
    struct Case {
        const char* what;
        glm::vec3 eye, euler, point;
        float ndcX, ndcY;  // expected signs (0: centre)
    };
    // From (0, 10, -10), pitched 45 degrees down, the view direction is (0, -0.71, 0.71), which
    // meets the origin after about 14.1 units. With a yaw of 90 degrees the camera's right is -z,
    // so z = -1 lands at positive x.
    const Case cases[] = {
        {"ahead", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, 0, 0},
        {"+x is right", {0, 0, 0}, {0, 0, 0}, {1, 0, 10}, 1, 0},
        {"+y is up", {0, 0, 0}, {0, 0, 0}, {0, 1, 10}, 0, 1},
        {"45 degrees down at the origin", {0, 10, -10}, {45, 0, 0}, {0, 0, 0}, 0, 0},
        {"yawed 90: looking along +x", {0, 0, 0}, {0, 90, 0}, {10, 0, 0}, 0, 0},
        {"yawed 90: -z is on the right", {0, 0, 0}, {0, 90, 0}, {10, 0, -1}, 1, 0},
    };
    for (const Case& c : cases) {
        ViewSetup v = Looking(c.eye, c.euler);
        glm::vec4 clip = Clip(v, c.point);
        // Checked before the divide, since a point behind the camera could otherwise land on a
        // plausible spot.
        ASSERT_GT(clip.w, 0.0f) << c.what << ": behind the camera";
        glm::vec3 n = Ndc(v, c.point);
        // Rotations leave rounding residue, so anything under 1e-4 counts as centred. A real
        // offset is far larger: x = 1 at depth 10 gives about 0.097.
        auto sign = [](float x) { return std::abs(x) < 1e-4f ? 0.0f : (x > 0 ? 1.0f : -1.0f); };
        EXPECT_EQ(sign(n.x), c.ndcX) << c.what << " x=" << n.x;
        EXPECT_EQ(sign(n.y), c.ndcY) << c.what << " y=" << n.y;
        // Depth between the clips lies strictly inside OpenGL's -1 to 1 range.
        EXPECT_GT(n.z, -1.0f) << c.what;
        EXPECT_LT(n.z, 1.0f) << c.what;
    }
    // Behind the camera: negative w.
    EXPECT_LT(Clip(Looking({0, 0, 0}, {0, 0, 0}), {0, 0, -5}).w, 0.0f);
}

TEST(ViewSetup, FrontFacesWindClockwiseOnScreen) {
    // A triangle facing the camera, wound so that cross(b - a, c - a) points
    // out of it (towards the camera), as every primitive is.
    ViewSetup v = Looking({0, 0, 0}, {0, 0, 0});
    // cross((0, 1, 0), (1, 0, 0)) is (0, 0, -1), which points back at the camera.
    glm::vec3 a(0, 0, 5), b(0, 1, 5), c(1, 0, 5);
    ASSERT_LT(glm::cross(b - a, c - a).z, 0.0f);  // points at the camera (-z)
    glm::vec3 pa = Ndc(v, a), pb = Ndc(v, b), pc = Ndc(v, c);
    // Twice the triangle's area, negative when clockwise with y up. Here a is at the centre, b at
    // about (0, 0.35) and c at about (0.19, 0), giving roughly -0.07.
    float signedArea = (pb.x - pa.x) * (pc.y - pa.y) - (pc.x - pa.x) * (pb.y - pa.y);
    EXPECT_LT(signedArea, 0.0f) << "the renderer culls with glFrontFace(GL_CW)";
}

TEST(Frustum, RejectsOnlyBoxesWhollyOutside) {
    ViewSetup v = Looking({0, 0, 0}, {0, 0, 0});
    Frustum f(v.ViewProjection());
    struct Case {
        const char* what;
        glm::vec3 lo, hi;
        bool outside;
    };
    // At depth 11 the view reaches about 11.3 to the side and 6.4 up, so boxes starting at 40 are
    // wholly out. The box from x = -30 to 0 crosses the left edge, near -9.2 at depth 9, and must
    // be kept. The box around the camera has corners behind it, yet it must be kept too.
    const Case cases[] = {
        {"in front", {-1, -1, 9}, {1, 1, 11}, false},
        {"around the camera", {-1, -1, -1}, {1, 1, 1}, false},
        {"behind", {-1, -1, -12}, {1, 1, -10}, true},
        {"beyond the far clip", {-1, -1, 150}, {1, 1, 160}, true},
        {"far to the right", {40, -1, 9}, {42, 1, 11}, true},
        {"far above", {-1, 40, 9}, {1, 42, 11}, true},
        {"across the left edge", {-30, -1, 9}, {0, 1, 11}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(f.Outside(c.lo, c.hi), c.outside) << c.what;
}

}  // namespace
