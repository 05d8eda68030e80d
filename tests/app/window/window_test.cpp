// The windowed frontend in a real window (under Xvfb): a tiny scene drawn and
// written as a screenshot, the F3 figures, play assembled and run as a
// headless run is, and the line a run without a display gets. Its options,
// settings and panels are in window_settings_test.cpp, the devices in
// sdl_input_test.cpp.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "window_test_support.h"
#include "app/game_builder.h"
#include "app/window/window_frontend.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace {

namespace fs = std::filesystem;
// The qualified call matters, because a plain TempDir here would call this function again. The
// "window/" prefix keeps directories such as "settings" or "shot" apart from those other test
// files ask for by the same name.
fs::path TempDir(const std::string& name) { return window_test::TempDir("window/" + name); }

// A small scene in code: ground, a capsule hero with a head, a crystal, a
// label. The centre of the picture is the hero's red body.
class TinyScene : public engine::SceneSource {
public:
    void Build(engine::Scene& s, const std::string& name) override {
        engine::Entity& camera = s.CreateEntity("MainCamera");
        camera.SetPosition({0, 2.2f, -6});
        camera.SetEulerAngles({12, 0, 0});
        auto& cam = camera.Add<engine::Camera>();
        cam.clearColor = {0.2f, 0.3f, 0.9f, 1};
        engine::Entity& sun = s.CreateEntity("Sun");
        sun.SetEulerAngles({50, -30, 0});
        sun.Add<engine::DirectionalLight>();
        engine::Entity& ground = s.CreateEntity("Ground");
        ground.SetPosition({0, -0.5f, 2});
        ground.SetLocalScale({12, 1, 12});
        ground.Add<engine::MeshRenderer>().color = {0.55f, 0.8f, 0.45f, 1};
        engine::Entity& hero = s.CreateEntity("Hero");
        hero.SetPosition({0, 1.0f, 0});
        hero.SetLocalScale({0.8f, 0.5f, 0.8f});
        auto& body = hero.Add<engine::MeshRenderer>();
        body.mesh = "capsule";
        body.color = {0.95f, 0.3f, 0.3f, 1};
        body.shadow = true;
        engine::Entity& head = s.CreateEntity("Head", &hero);
        head.SetLocalPosition({0, 2.0f, 0});
        head.Add<engine::MeshRenderer>().mesh = "sphere";
        engine::Entity& crystal = s.CreateEntity("Crystal");
        crystal.SetPosition({1.8f, 1.0f, 1});
        crystal.SetLocalScale({0.5f, 0.9f, 0.5f});
        auto& gem = crystal.Add<engine::MeshRenderer>();
        gem.mesh = "octahedron";
        gem.color = {0.4f, 0.85f, 1.0f, 1};
        gem.emission = 0.3f;
        gem.shadow = true;
        engine::Entity& puff = s.CreateEntity("Puff");
        puff.SetPosition({-1.0f, 1.6f, 1});
        auto& burst = puff.Add<engine::ParticleBurst>();
        // A lifetime this long keeps the particles alive through the few frames a test runs.
        burst.lifetime = 60.0f;
        burst.speed = 30.0f;
        burst.gravity = 0.0f;
        // Each mesh name doubles as the entity's name. The four stand behind the hero and off to
        // the sides, clear of the middle of the picture.
        for (auto [mesh, x] : {std::pair{"torus", -2.2f}, std::pair{"cone", -3.4f}, std::pair{"wedge", 3.2f},
                               std::pair{"cylinder", -1.6f}}) {
            engine::Entity& e = s.CreateEntity(mesh);
            e.SetPosition({x, 0.5f, 2.5f});
            auto& r = e.Add<engine::MeshRenderer>();
            r.mesh = mesh;
            r.color = {0.95f, 0.8f, 0.4f, 1};
        }
        engine::Entity& label = s.CreateEntity("LevelText");
        auto& rect = label.Add<engine::RectTransform>();
        rect.anchor = engine::Anchor::Top;
        // The label covers reference rows 20 to 100, and the screenshot test counts white pixels
        // in just those rows.
        rect.offset = {0, 20};
        rect.size = {600, 80};
        label.Add<engine::Label>().SetText("Level 1");
        engine::Entity& star = s.CreateEntity("Star");
        auto& starRect = star.Add<engine::RectTransform>();
        starRect.anchor = engine::Anchor::TopLeft;
        starRect.offset = {20, 20};
        starRect.size = {90, 90};
        star.Add<engine::Image>().SetPicture("star_yellow.png");
    }
    // The name must match the scene option the tests set, "Tiny".
    bool Exists(const std::string& name) const override { return name == "Tiny"; }
};

using window_test::DisplayAvailable;

// F3 shows the frame figures (and the quality drawn) in a panel over the
// game, and nothing else changes.
TEST(WindowedRun, F3ShowsTheFrameFiguresOverTheGame) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display: " << SDL_GetError();
    fs::path dir = TempDir("f3");
    auto shoot = [&](bool pressF3) {
        app::Options o;
        o.assetDir = SHARDHOP_ASSET_DIR;
        o.scene = "Tiny";
        o.storePath = (dir / "progress.db").string();
        app::WindowOptions w;
        w.screenshotPath = (dir / (pressF3 ? "f3.png" : "plain.png")).string();
        w.frames = 4;
        w.width = 640;
        w.height = 360;
        w.quality = engine::Quality::Low;
        w.beforeEvents = [&](int32_t picture) {
            if (!pressF3 || picture != 1) return;
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.scancode = SDL_SCANCODE_F3;
            SDL_PushEvent(&e);
        };
        TinyScene scene;
        app::HeadlessHooks hooks;
        hooks.sceneSource = &scene;
        EXPECT_EQ(app::RunWindowed(o, w, stdout, stderr, hooks), 0);
        int width = 0, height = 0, channels = 0;
        unsigned char* pixels = stbi_load(w.screenshotPath->c_str(), &width, &height, &channels, 3);
        std::vector<unsigned char> out;
        if (pixels) out.assign(pixels, pixels + static_cast<size_t>(width) * height * 3);
        stbi_image_free(pixels);
        EXPECT_EQ(width, 640);
        return out;
    };
    const std::vector<unsigned char> plain = shoot(false), f3 = shoot(true);
    ASSERT_EQ(plain.size(), 640u * 360u * 3u);
    ASSERT_EQ(f3.size(), plain.size());
    // The panel: 520 x 290 reference pixels from (380, 120), at 360 / 720
    // (the frame's figures, the quality and the memory lines).
    auto inPanel = [](int x, int y) { return x >= 190 && x < 450 && y >= 60 && y < 205; };
    size_t changedIn = 0, changedOut = 0, in = 0;
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 640; ++x) {
            const size_t i = (static_cast<size_t>(y) * 640 + x) * 3;
            const bool changed = std::abs(plain[i] - f3[i]) + std::abs(plain[i + 1] - f3[i + 1]) +
                                     std::abs(plain[i + 2] - f3[i + 2]) > 6;
            if (inPanel(x, y)) {
                ++in;
                changedIn += changed;
            } else {
                changedOut += changed;
            }
        }
    EXPECT_GT(changedIn, in / 2) << "the panel darkens what it covers";
    EXPECT_EQ(changedOut, 0u);
}

TEST(WindowedRun, ScreenshotShowsTheSceneOverTheSky) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display: " << SDL_GetError();
    fs::path dir = TempDir("shot");
    app::Options o;
    o.assetDir = SHARDHOP_ASSET_DIR;
    o.scene = "Tiny";
    o.storePath = (dir / "progress.db").string();
    app::WindowOptions w;
    w.screenshotPath = (dir / "shot.png").string();
    // The frame limit makes the run end by itself, with no one there to close the window.
    w.frames = 3;
    w.width = 480;
    w.height = 270;
    TinyScene scene;
    app::HeadlessHooks hooks;
    // The hooks hold a plain pointer, so the scene must outlive the run.
    hooks.sceneSource = &scene;
    ASSERT_EQ(app::RunWindowed(o, w, stdout, stderr, hooks), 0);

    int width = 0, height = 0, channels = 0;
    // The final 3 asks for RGB whatever the file holds, so the 3 bytes per pixel used below are
    // right even for a PNG with alpha; channels receives the file's own count.
    unsigned char* pixels = stbi_load(w.screenshotPath->c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "no PNG written";
    // The picture may be larger than the window asked for, so positions below are worked out from
    // the loaded size.
    EXPECT_GE(width, 480);
    EXPECT_GE(height, 270);
    auto at = [&](int x, int y) {
        const unsigned char* p = pixels + (static_cast<size_t>(y) * width + x) * 3;
        return glm::ivec3(p[0], p[1], p[2]);
    };
    // Each channel is the fraction times 255, rounded: 51, 76.5 to 77 and 229.5 to 230.
    glm::ivec3 clear(51, 77, 230);  // the camera's clear colour (0.2, 0.3, 0.9)
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            // A 5 by 5 patch is checked, so one stray pixel of the right colour can't pass the
            // test.
            glm::ivec3 c = at(width / 2 + dx, height / 2 + dy);
            EXPECT_GT(std::abs(c.x - clear.x) + std::abs(c.y - clear.y) + std::abs(c.z - clear.z), 60);
            // The hero's body is red: lit red dominates.
            EXPECT_GT(c.x, c.y + 40);
            EXPECT_GT(c.x, c.z + 40);
        }
    // The top right corner shows the sky (blue over the clear colour's hue).
    glm::ivec3 sky = at(width - 3, 2);
    EXPECT_GT(sky.z, sky.x);
    // The UI layer: the star picture at the top left (90 reference pixels at
    // 20, 20, scaled by 270 / 720) is gold...
    float scale = static_cast<float>(height) / 720.0f;
    // The star's centre is at 20 + 90 / 2 = 65 reference pixels; at a height of 270 the scale is
    // 0.375, which gives pixel 24 both across and down.
    glm::ivec3 star = at(static_cast<int>(65 * scale), static_cast<int>(65 * scale));
    EXPECT_GT(star.x, 200);
    EXPECT_GT(star.y, 130);
    EXPECT_LT(star.z, 120);
    // ...and the label's white text sits at the top centre, where the sky is blue.
    int white = 0;
    // At a height of 270 this scans rows 7 to 36, in a strip 120 pixels wide around the centre.
    for (int y = static_cast<int>(20 * scale); y < static_cast<int>(100 * scale); ++y)
        for (int x = width / 2 - 60; x < width / 2 + 60; ++x) {
            glm::ivec3 c = at(x, y);
            // All three channels must be high: the sky's blue alone comes near the limit, but its
            // red is far below it.
            if (c.x > 230 && c.y > 230 && c.z > 230) ++white;
        }
    EXPECT_GT(white, 20) << "no label text drawn";
    stbi_image_free(pixels);
}

}  // namespace

namespace {

// Play and a headless run are assembled by the same builder: the same systems
// in the same order, only the input source differs (the devices or the script).
TEST(WindowedRun, HasTheSystemsOfAHeadlessRunInTheSameOrder) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display: " << SDL_GetError();
    fs::path dir = TempDir("systems");
    app::Options o;
    o.assetDir = SHARDHOP_ASSET_DIR;
    o.scene = "Tiny";
    o.storePath = (dir / "progress.db").string();
    o.seconds = 0.05;
    TinyScene scene;
    std::vector<std::string> windowed, headless;
    app::HeadlessHooks hooks;
    hooks.sceneSource = &scene;
    hooks.assembled = [&windowed](const app::GameBuilder& game) { windowed = game.SystemOrder(); };
    app::WindowOptions w;
    w.frames = 2;
    w.width = 320;
    w.height = 180;
    // Played by hand: --seconds would make the window's run play itself.
    app::Options play = o;
    play.seconds.reset();
    ASSERT_EQ(app::RunWindowed(play, w, stdout, stderr, hooks), 0);
    hooks.assembled = [&headless](const app::GameBuilder& game) { headless = game.SystemOrder(); };
    ASSERT_EQ(app::RunHeadless(o, stdout, stderr, hooks), 0);

    ASSERT_FALSE(windowed.empty());
    ASSERT_FALSE(headless.empty());
    EXPECT_EQ(windowed.front(), "devices");
    EXPECT_EQ(headless.front(), "script");
    EXPECT_EQ(std::vector<std::string>(windowed.begin() + 1, windowed.end()),
              std::vector<std::string>(headless.begin() + 1, headless.end()));
    EXPECT_EQ(std::vector<std::string>(windowed.begin() + 1, windowed.end()), app::GameBuilder::EngineSystemNames());
}

// A run that plays itself (a script, a route, --seconds) plays in a window
// as it plays headless: the same systems, the same trace event for event,
// the same exit code; and a script or route that cannot be read is refused
// before any window opens.
TEST(WindowedRun, PlaysScriptsAndRoutesAsAHeadlessRunDoes) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display: " << SDL_GetError();
    fs::path dir = TempDir("scripted");
    auto write = [&](const char* name, const char* text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    struct Case {
        const char* what;
        std::string scene;
        std::optional<std::string> script;
        bool autopilot;
        std::optional<double> seconds;
        int code;
        std::optional<std::string> route = {};
    };
    const Case cases[] = {
        {"a script that quits", "Start", write("quit.script", "0.5 quit\n"), false, {}, 0},
        {"the menu for a while", "Start", {}, false, 1.0, 0},
        {"a level's route", "Level-1", {}, true, {}, 0},
        {"a line that fails", "Level-1", write("fail.script", "0.2 call NoSuchThing GameController.RevivePressButton\n"),
         false, {}, 2},
        {"no such script", "Level-1", (dir / "missing.script").string(), false, {}, 2},
        {"no such route", "Start", {}, true, {}, 2},
        {"a route that stops short of the finish", "Level-1", {}, true, {}, 4, write("short.route", "go 0 2\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app::Options o;
        o.assetDir = SHARDHOP_ASSET_DIR;
        o.scene = c.scene;
        o.scriptPath = c.script;
        o.autopilot = c.autopilot;
        o.seconds = c.seconds;
        o.routePath = c.route;
        std::vector<std::string> windowedSystems, headlessSystems;
        app::HeadlessHooks hooks;
        hooks.assembled = [&](const app::GameBuilder& game) { windowedSystems = game.SystemOrder(); };
        app::WindowOptions w;
        w.width = 320;
        w.height = 180;
        // A frame count the run never reaches: frames as fast as they draw.
        w.frames = 1000000;
        o.tracePath = (dir / "window.trace").string();
        fs::remove(*o.tracePath);
        EXPECT_EQ(app::RunWindowed(o, w, stdout, stderr, hooks), c.code);
        hooks.assembled = [&](const app::GameBuilder& game) { headlessSystems = game.SystemOrder(); };
        app::Options h = o;
        h.tracePath = (dir / "headless.trace").string();
        fs::remove(*h.tracePath);
        EXPECT_EQ(app::RunHeadless(h, stdout, stderr, hooks), c.code);
        EXPECT_EQ(windowedSystems, headlessSystems);
        auto read = [](const std::string& path) {
            std::ifstream in(path);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        const std::string windowed = read(*o.tracePath), headless = read(*h.tracePath);
        EXPECT_EQ(windowed, headless);
        if (c.code == 0) {
            EXPECT_NE(headless.find("\"frame\""), std::string::npos) << "nothing was traced";
        }
    }
}

}  // namespace

namespace {

// With no display the window says so in one line, with the ways to play
// anyway, and exits 2.
TEST(WindowedRun, WithoutADisplaySaysHowToPlayAnyway) {
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string savedDriver = driver ? driver : "";
    unsetenv("DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    fs::path dir = TempDir("no_display");
    app::Options o;
    o.assetDir = SHARDHOP_ASSET_DIR;
    o.storePath = (dir / "progress.db").string();
    std::FILE* err = std::tmpfile();
    ASSERT_NE(err, nullptr);
    const int code = app::RunWindowed(o, app::WindowOptions{}, stdout, err);
    if (display) setenv("DISPLAY", saved.c_str(), 1);
    if (driver) setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
    std::rewind(err);
    std::string said;
    for (int ch; (ch = std::fgetc(err)) != EOF;) said += static_cast<char>(ch);
    std::fclose(err);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("no display"), std::string::npos) << said;
    EXPECT_NE(said.find("--headless"), std::string::npos) << said;
    EXPECT_NE(said.find("xvfb-run"), std::string::npos) << said;
}

}  // namespace
