// The window's picture, rendered for real under a virtual display: the sun's
// shadow map darkens what lies in a mesh's shade and nothing else (no acne on
// lit ground, contact shadows at the foot of a box), multisampling blends
// edge pixels, and a sea marked `horizon` reaches the horizon.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "window_test_support.h"
#include "app/game_builder.h"
#include "app/window/window_frontend.h"
#include "engine/platform/game_math.h"
#include "engine/render/render.h"
#include "engine/render/view.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 480, kHeight = 270;

// A scene built in code by `build`.
class CodeScene : public engine::SceneSource {
public:
    explicit CodeScene(std::function<void(engine::Scene&)> build) : build_(std::move(build)) {}
    void Build(engine::Scene& s, const std::string&) override { build_(s); }
    bool Exists(const std::string& name) const override { return name == "Picture"; }

private:
    std::function<void(engine::Scene&)> build_;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    glm::ivec3 At(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        const unsigned char* p = rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
        return glm::ivec3(p[0], p[1], p[2]);
    }
    glm::ivec3 At(glm::ivec2 p) const { return At(p.x, p.y); }
};

using window_test::DisplayAvailable;

Picture Shoot(const std::string& name, std::function<void(engine::Scene&)> build, bool shadows, int samples) {
    fs::path dir = window_test::TempDir(name);
    app::Options o;
    o.assetDir = SHARDHOP_ASSET_DIR;
    o.scene = "Picture";
    o.storePath = (dir / "progress.db").string();
    app::WindowOptions w;
    w.screenshotPath = (dir / "shot.png").string();
    w.frames = 2;
    w.width = kWidth;
    w.height = kHeight;
    w.shadows = shadows;
    w.multisampling = samples;
    CodeScene scene(std::move(build));
    app::HeadlessHooks hooks;
    hooks.sceneSource = &scene;
    Picture p;
    if (app::RunWindowed(o, w, stdout, stderr, hooks) != 0) return p;
    int channels = 0;
    unsigned char* pixels = stbi_load(w.screenshotPath->c_str(), &p.width, &p.height, &channels, 3);
    if (!pixels) return p;
    p.rgb.assign(pixels, pixels + static_cast<size_t>(p.width) * p.height * 3);
    stbi_image_free(pixels);
    return p;
}

// Where a world point lands in the picture (top-left origin).
glm::ivec2 ScreenOf(const engine::Pose& eye, glm::vec3 world) {
    engine::ViewSetup v = engine::ViewSetup::From(eye, 60.0f, 0.1f, 400.0f, static_cast<float>(kWidth) / kHeight);
    glm::vec4 c = v.ViewProjection() * glm::vec4(world, 1.0f);
    glm::vec2 ndc = glm::vec2(c) / c.w;
    return glm::ivec2(static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth), static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight));
}

int Difference(glm::ivec3 a, glm::ivec3 b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z); }

engine::Entity& Camera(engine::Scene& s, const engine::Pose& eye, glm::vec4 clear) {
    engine::Entity& camera = s.CreateEntity("MainCamera");
    camera.SetPosition(eye.position);
    camera.SetRotation(eye.rotation);
    auto& cam = camera.Add<engine::Camera>();
    cam.clearColor = clear;
    cam.fogStart = 500.0f;
    cam.fogEnd = 600.0f;
    return camera;
}

engine::MeshRenderer& Mesh(engine::Scene& s, const char* name, glm::vec3 at, glm::vec3 scale, glm::vec4 color) {
    engine::Entity& e = s.CreateEntity(name);
    e.SetPosition(at);
    e.SetLocalScale(scale);
    auto& r = e.Add<engine::MeshRenderer>();
    r.color = color;
    return r;
}

const engine::Pose kEye{{0, 5, -4}, engine::EulerToQuat({45, 0, 0}), glm::vec3(1.0f)};

TEST(Picture, TheSunsShadowsFallWhereMeshesShadeAndNowhereElse) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display: " << SDL_GetError();
    // The sun shines towards the camera (and down), so shadows fall in front
    // of what throws them, where the camera sees them.
    auto build = [](engine::Scene& s) {
        Camera(s, kEye, {0.7f, 0.8f, 0.95f, 1});
        engine::Entity& sun = s.CreateEntity("Sun");
        sun.SetEulerAngles({60, 180, 0});
        sun.Add<engine::DirectionalLight>();
        Mesh(s, "Ground", {0, -0.5f, 3}, {30, 1, 30}, {0.8f, 0.8f, 0.75f, 1});
        Mesh(s, "Floating", {-1.2f, 1.5f, 2.5f}, {1.2f, 0.3f, 1.2f}, {0.9f, 0.9f, 0.9f, 1});
        Mesh(s, "Resting", {1.5f, 0.5f, 2.5f}, {1, 1, 1}, {0.9f, 0.4f, 0.3f, 1});
    };
    Picture on = Shoot("shadows_on", build, true, 0);
    Picture off = Shoot("shadows_off", build, false, 0);
    ASSERT_EQ(on.width, kWidth);
    ASSERT_EQ(off.width, kWidth);
    // The floating slab's shade on the ground: its centre 1.35 m up, so its
    // shade lies 1.35 cot 60 m nearer the camera.
    const float shift = 1.0f / std::tan(glm::radians(60.0f));
    glm::vec3 floatingShade{-1.2f, 0.0f, 2.5f - 1.35f * shift};
    glm::vec3 contactShade{1.5f, 0.0f, 2.0f - 0.15f};  // just before the resting box's front foot
    for (glm::vec3 p : {floatingShade, contactShade}) {
        glm::ivec2 px = ScreenOf(kEye, p);
        ASSERT_TRUE(px.x >= 0 && px.x < kWidth && px.y >= 0 && px.y < kHeight);
        EXPECT_GT(Difference(on.At(px), off.At(px)), 60) << "no shade at " << p.x << ", " << p.z;
        EXPECT_LT(on.At(px).x, off.At(px).x) << "shade is darker";
    }
    // Lit ground, and the lit tops of both meshes, look the same with and
    // without the map: no acne, no shade where the sun reaches.
    for (glm::vec3 p : {glm::vec3(-4, 0, 1), glm::vec3(4, 0, 1), glm::vec3(0, 0, 5.5f), glm::vec3(-4, 0, 6),
                        glm::vec3(-1.2f, 1.65f, 2.5f), glm::vec3(1.5f, 1.0f, 2.5f)}) {
        glm::ivec2 px = ScreenOf(kEye, p);
        ASSERT_TRUE(px.x >= 0 && px.x < kWidth && px.y >= 0 && px.y < kHeight);
        EXPECT_LE(Difference(on.At(px), off.At(px)), 9) << "lit point " << p.x << ", " << p.y << ", " << p.z;
    }
}

TEST(Picture, MultisamplingBlendsEdgePixels) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display: " << SDL_GetError();
    // A black slab turned on white ground, both glowing at their own colour,
    // so any grey is an edge blended from samples.
    auto build = [](engine::Scene& s) {
        Camera(s, kEye, {1, 1, 1, 1});
        Mesh(s, "Ground", {0, -0.5f, 3}, {30, 1, 30}, {1, 1, 1, 1}).emission = 1.0f;
        auto& slab = Mesh(s, "Slab", {0, 0.1f, 2.5f}, {2, 0.2f, 2}, {0, 0, 0, 1});
        slab.emission = 1.0f;
        slab.GetEntity().SetEulerAngles({0, 27, 0});
    };
    auto greys = [](const Picture& p) {
        int n = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                int g = p.At(x, y).y;
                if (g > 40 && g < 215) ++n;
            }
        return n;
    };
    Picture smooth = Shoot("msaa_4", build, false, 4);
    Picture hard = Shoot("msaa_0", build, false, 0);
    ASSERT_EQ(smooth.width, kWidth);
    ASSERT_EQ(hard.width, kWidth);
    EXPECT_LT(greys(hard), 10) << "without samples an edge pixel is either colour";
    EXPECT_GT(greys(smooth), 150) << "the slab's outline (some 400 pixels) is blended";
}

TEST(Picture, AnOverlayMeshShowsThroughWhatStandsBeforeIt) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display: " << SDL_GetError();
    // A glowing yellow marker behind a grey wall (the finish arrow behind a
    // palm): hidden as an ordinary mesh, drawn over the wall as an overlay,
    // and solid in itself either way (its near face, not its far one).
    auto build = [](bool overlay) {
        return [overlay](engine::Scene& s) {
            Camera(s, kEye, {0.7f, 0.8f, 0.95f, 1});
            Mesh(s, "Ground", {0, -0.5f, 3}, {30, 1, 30}, {0.3f, 0.6f, 0.3f, 1}).emission = 1.0f;
            Mesh(s, "Wall", {0, 1, 2}, {3, 3, 0.3f}, {0.5f, 0.5f, 0.5f, 1}).emission = 1.0f;
            auto& marker = Mesh(s, "Marker", {0, 1, 4}, {0.8f, 0.8f, 0.8f}, {1, 0.85f, 0.1f, 1});
            marker.emission = 1.0f;
            marker.overlay = overlay;
        };
    };
    Picture plain = Shoot("overlay_off", build(false), false, 0);
    Picture over = Shoot("overlay_on", build(true), false, 0);
    ASSERT_EQ(plain.width, kWidth);
    ASSERT_EQ(over.width, kWidth);
    const glm::ivec2 marker = ScreenOf(kEye, {0, 1, 3.6f});
    // Grey has no more red than blue; the yellow marker far more.
    auto yellowness = [](glm::ivec3 c) { return c.x - c.z; };
    EXPECT_LT(std::abs(yellowness(plain.At(marker))), 12) << "the wall hides an ordinary mesh";
    EXPECT_GT(yellowness(over.At(marker)), 150) << "the overlay is drawn over the wall";
    // Beside the marker the wall is as it was.
    const glm::ivec2 wall = ScreenOf(kEye, {1.2f, 1.5f, 1.85f});
    EXPECT_LT(Difference(over.At(wall), plain.At(wall)), 6);
}

TEST(Picture, AHorizonSeaReachesTheHorizon) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display: " << SDL_GetError();
    const engine::Pose eye{{0, 3, 0}, engine::EulerToQuat({8, 0, 0}), glm::vec3(1.0f)};
    auto build = [&](bool horizon) {
        return [=](engine::Scene& s) {
            Camera(s, eye, {0.95f, 0.6f, 0.4f, 1});
            engine::Entity& sun = s.CreateEntity("Sun");
            sun.SetEulerAngles({50, -30, 0});
            sun.Add<engine::DirectionalLight>();
            // A small sea, far smaller than the view.
            Mesh(s, "Sea", {0, -1, 6}, {4, 0.02f, 4}, {0.1f, 0.5f, 0.7f, 1}).horizon = horizon;
        };
    };
    Picture endless = Shoot("horizon_on", build(true), true, 0);
    Picture edged = Shoot("horizon_off", build(false), true, 0);
    ASSERT_EQ(endless.width, kWidth);
    ASSERT_EQ(edged.width, kWidth);
    // Far out to the side, below the horizon: the sea, blue-green (not the
    // orange haze under the sky); far above the horizon, the sky in both.
    for (glm::vec3 p : {glm::vec3(-40, -1, 60), glm::vec3(40, -1, 60), glm::vec3(0, -1, 150)}) {
        glm::ivec2 px = ScreenOf(eye, p);
        ASSERT_TRUE(px.x >= 0 && px.x < kWidth && px.y >= 0 && px.y < kHeight);
        glm::ivec3 sea = endless.At(px), haze = edged.At(px);
        EXPECT_GT(sea.z, sea.x + 30) << "sea at " << p.x << ", " << p.z;
        EXPECT_GT(haze.x, haze.z + 30) << "no sea there without the horizon flag";
    }
    glm::ivec2 sky = ScreenOf(eye, {0, 30, 100});  // 15 degrees over the horizon
    ASSERT_TRUE(sky.x >= 0 && sky.x < kWidth && sky.y >= 0 && sky.y < kHeight);
    EXPECT_LE(Difference(endless.At(sky), edged.At(sky)), 3);
}

}  // namespace
