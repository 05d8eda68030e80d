// The windowed frontend: its options, the player's settings file, the pause
// panel's controls, and one real window (under Xvfb) that draws a tiny scene
// and writes a screenshot.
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
#include "app/window/frame_stats.h"
#include "app/game_builder.h"
#include "app/window/pause_panel.h"
#include "app/window/sdl_input.h"
#include "app/window/user_settings.h"
#include "app/window/window_frontend.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace {

namespace fs = std::filesystem;
using app::UserSettings;

fs::path TempDir(const std::string& name) { return window_test::TempDir("window/" + name); }

TEST(WindowOptions, TakesItsOwnOptionsAndLeavesTheRest) {
    std::vector<std::string> args{"--scene", "Level-1", "--screenshot", "a.png", "--frames", "12", "--window",
                                  "640x360", "--ads", "none", "--seed", "3"};
    app::WindowOptions w;
    std::string error;
    ASSERT_TRUE(app::TakeWindowOptions(args, w, error)) << error;
    EXPECT_EQ(args, (std::vector<std::string>{"--scene", "Level-1", "--seed", "3"}));
    EXPECT_EQ(w.screenshotPath, "a.png");
    EXPECT_EQ(w.frames, 12);
    EXPECT_EQ(w.width, 640);
    EXPECT_EQ(w.height, 360);
    EXPECT_EQ(w.adverts, "none");
    EXPECT_FALSE(w.shadows.has_value()) << "the settings file decides unless told";
    EXPECT_FALSE(w.multisampling.has_value());
    EXPECT_FALSE(w.quality.has_value());

    std::vector<std::string> picture{"--shadows", "off", "--msaa", "0", "--scene", "Level-3", "--quality", "low"};
    app::WindowOptions p;
    ASSERT_TRUE(app::TakeWindowOptions(picture, p, error)) << error;
    EXPECT_EQ(picture, (std::vector<std::string>{"--scene", "Level-3"}));
    EXPECT_EQ(p.shadows, false);
    EXPECT_EQ(p.multisampling, 0);
    EXPECT_EQ(p.quality, engine::Quality::Low);
}

TEST(WindowOptions, RefusesBadValues) {
    for (std::vector<std::string> args : {std::vector<std::string>{"--frames", "0"}, {"--frames", "ten"},
                                          {"--frames"}, {"--screenshot", ""}, {"--window", "640"},
                                          {"--window", "10x10"}, {"--window", "640x-1"},
                                          {"--ads", "off"}, {"--ads"}, {"--shadows", "yes"}, {"--shadows"},
                                          {"--msaa", "-1"}, {"--msaa", "17"}, {"--msaa", "4x"},
                                          {"--msaa", "2", "--msaa", "4"}, {"--quality", "ultra"},
                                          {"--quality", "High"}, {"--quality"},
                                          {"--screenshot", "a.png", "--frames", "5", "--screenshot", "b.png"}}) {
        app::WindowOptions w;
        std::string error;
        EXPECT_FALSE(app::TakeWindowOptions(args, w, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(UserSettingsText, ReadsClampsAndFallsBackToDefaults) {
    struct Case {
        const char* text;
        float sound, music;
        bool error;
        const char* adverts = "simulated";
    };
    for (Case c : {Case{R"({"soundVolume": 0.25, "musicVolume": 0.5})", 0.25f, 0.5f, false},
                   Case{R"({"musicVolume": 0})", 1.0f, 0.0f, false}, Case{"{}", 1.0f, 1.0f, false},
                   Case{R"({"soundVolume": 7, "musicVolume": -2})", 1.0f, 0.0f, false},
                   Case{R"({"soundVolume": "loud"})", 1.0f, 1.0f, true}, Case{"[0.5, 0.5]", 1.0f, 1.0f, true},
                   Case{"not json", 1.0f, 1.0f, true}, Case{"", 1.0f, 1.0f, true},
                   Case{R"({"adverts": "none", "musicVolume": 0.5})", 1.0f, 0.5f, false, "none"},
                   Case{R"({"adverts": "simulated"})", 1.0f, 1.0f, false, "simulated"},
                   Case{R"({"adverts": "off", "musicVolume": 0.5})", 1.0f, 1.0f, true},
                   Case{R"({"adverts": false})", 1.0f, 1.0f, true}}) {
        std::string error;
        UserSettings s = app::ParseUserSettings(c.text, error);
        EXPECT_FLOAT_EQ(s.soundVolume, c.sound) << c.text;
        EXPECT_FLOAT_EQ(s.musicVolume, c.music) << c.text;
        EXPECT_EQ(s.adverts, c.adverts) << c.text;
        EXPECT_EQ(!error.empty(), c.error) << c.text;
        if (!c.error) {
            std::string again;
            EXPECT_EQ(app::ParseUserSettings(app::FormatUserSettings(s), again), s) << "written and read back";
        }
    }
}

TEST(UserSettingsText, ABadFileSaysWhatIsWrongWithIt) {
    const struct {
        const char* text;
        const char* errorPart;
    } cases[] = {
        {R"({"soundVolume": 1e400})", "a number too large to read ('1e400')"},
        {R"({"musicVolume": NaN})", "is not JSON: at byte 17"},
        {R"({"musicVolume": Infinity, "soundVolume": 0.5})", "is not JSON"},
        {"7", "is not a JSON object (it holds a number)"},
        {"[0.5]", "is not a JSON object (it holds an array)"},
        {R"({"soundVolume": "loud"})", "\"soundVolume\" is not a number"},
    };
    for (const auto& c : cases) {
        std::string error;
        UserSettings s = app::ParseUserSettings(c.text, error);
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.text << ": " << error;
        EXPECT_EQ(s, UserSettings{}) << "the defaults, for " << c.text;
    }
}

TEST(UserSettingsText, PictureKeys) {
    struct Case {
        const char* text;
        bool shadows;
        int32_t multisampling;
        bool error;
        engine::Quality quality = engine::Quality::Auto;
    };
    using Q = engine::Quality;
    for (Case c : {Case{"{}", true, 4, false}, Case{R"({"shadows": false, "multisampling": 0})", false, 0, false},
                   Case{R"({"multisampling": 16, "soundVolume": 0.5})", true, 16, false},
                   Case{R"({"shadows": "off"})", true, 4, true}, Case{R"({"shadows": 0})", true, 4, true},
                   Case{R"({"multisampling": 17})", true, 4, true}, Case{R"({"multisampling": -2})", true, 4, true},
                   Case{R"({"multisampling": 2.5})", true, 4, true}, Case{R"({"multisampling": "4"})", true, 4, true},
                   Case{R"({"quality": "low", "shadows": false})", false, 4, false, Q::Low},
                   Case{R"({"quality": "medium"})", true, 4, false, Q::Medium},
                   Case{R"({"quality": "high"})", true, 4, false, Q::High},
                   Case{R"({"quality": "ultra", "shadows": false})", true, 4, true},
                   Case{R"({"quality": 2})", true, 4, true}}) {
        std::string error;
        UserSettings s = app::ParseUserSettings(c.text, error);
        EXPECT_EQ(s.shadows, c.shadows) << c.text;
        EXPECT_EQ(s.multisampling, c.multisampling) << c.text;
        EXPECT_EQ(s.quality, c.quality) << c.text;
        EXPECT_EQ(!error.empty(), c.error) << c.text;
        std::string again;
        EXPECT_EQ(app::ParseUserSettings(app::FormatUserSettings(s), again), s) << "written and read back: " << c.text;
    }
}

TEST(SettingsFile, SavesInTheBackgroundAndReadsBack) {
    fs::path dir = TempDir("settings");
    std::string path = app::SettingsFile::BesideStore((dir / "progress.db").string());
    EXPECT_EQ(fs::path(path), dir / "settings.json");
    {
        app::SettingsFile file(path);
        std::string error;
        EXPECT_EQ(file.Load(error), UserSettings{});  // no file yet: defaults, quietly
        EXPECT_TRUE(error.empty());
        file.Save({0.3f, 0.9f});
        file.Save({0.2f, 0.7f});  // the latest wins
        file.Flush();
        EXPECT_EQ(file.LastError(), "");
        UserSettings back = file.Load(error);
        EXPECT_FLOAT_EQ(back.soundVolume, 0.2f);
        EXPECT_FLOAT_EQ(back.musicVolume, 0.7f);
        file.Save({0.6f, 0.1f});
    }  // the destructor writes what is still queued
    std::string error;
    UserSettings last = app::SettingsFile(path).Load(error);
    EXPECT_FLOAT_EQ(last.soundVolume, 0.6f);
    EXPECT_FALSE(fs::exists(path + ".tmp"));

    std::ofstream(path) << "{ damaged";
    UserSettings damaged = app::SettingsFile(path).Load(error);
    EXPECT_EQ(damaged, UserSettings{});
    EXPECT_NE(error.find(path), std::string::npos);
}

TEST(PausePanel, ButtonsAndVolumeControls) {
    app::PausePanel panel;
    glm::vec2 screen(1280, 720);
    auto layout = app::PausePanel::LayoutFor(screen);
    UserSettings s{0.5f, 0.5f};
    EXPECT_EQ(panel.Press(layout.resume.Center(), screen, s), app::PausePanel::Action::None) << "closed panel";
    panel.Open();
    EXPECT_EQ(panel.Press(layout.resume.Center(), screen, s), app::PausePanel::Action::Resume);
    EXPECT_EQ(panel.Press(layout.home.Center(), screen, s), app::PausePanel::Action::Home);
    EXPECT_EQ(panel.Press({5, 5}, screen, s), app::PausePanel::Action::None);

    EXPECT_EQ(panel.Press(layout.plus[0].Center(), screen, s), app::PausePanel::Action::VolumeChanged);
    EXPECT_FLOAT_EQ(s.soundVolume, 0.6f);
    EXPECT_FLOAT_EQ(s.musicVolume, 0.5f);
    EXPECT_EQ(panel.Press(layout.minus[1].Center(), screen, s), app::PausePanel::Action::VolumeChanged);
    EXPECT_FLOAT_EQ(s.musicVolume, 0.4f);
    // Pressing along the bar sets the volume there; the ends clamp.
    glm::vec2 quarter = layout.bar[1].min + glm::vec2(layout.bar[1].size.x * 0.25f, layout.bar[1].size.y * 0.5f);
    panel.Press(quarter, screen, s);
    EXPECT_NEAR(s.musicVolume, 0.25f, 0.01f);
    s.soundVolume = 1.0f;
    EXPECT_EQ(panel.Press(layout.plus[0].Center(), screen, s), app::PausePanel::Action::None) << "already full";
    EXPECT_FLOAT_EQ(s.soundVolume, 1.0f);
    // The layout scales with the window's height.
    auto small = app::PausePanel::LayoutFor({640, 360});
    EXPECT_NEAR(small.resume.size.x, layout.resume.size.x * 0.5f, 1e-3f);
}

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    return e;
}

TEST(SdlInput, PointersLandInDrawablePixelsAndTouchCopiesAreSkipped) {
    engine::InputState input;
    engine::DeviceControls controls;
    app::SdlInput devices(input, controls);
    // A high-density screen: 2 drawable pixels per window coordinate.
    glm::vec2 drawable(2560, 1440), window(1280, 720);
    devices.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50), drawable, window);
    devices.Handle(Mouse(SDL_MOUSEMOTION, 110, 60), drawable, window);
    devices.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_TOUCH_MOUSEID), drawable, window);  // SDL's copy of a touch
    devices.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), drawable, window);
    devices.Handle(Mouse(SDL_MOUSEBUTTONUP, 120, 70), drawable, window);
    devices.Handle(Mouse(SDL_MOUSEMOTION, 130, 80), drawable, window);  // no button held: no pointer
    std::vector<engine::PointerEvent> events;
    input.TakePointerEvents(events);
    using Kind = engine::PointerEvent::Kind;
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, Kind::Down);
    EXPECT_EQ(events[0].id, engine::InputState::kMouse);
    EXPECT_EQ(events[0].position, glm::vec2(200, 100));
    EXPECT_EQ(events[1].kind, Kind::Move);
    EXPECT_EQ(events[1].position, glm::vec2(220, 120));
    EXPECT_EQ(events[2].kind, Kind::Down);
    EXPECT_EQ(events[2].id, 7);
    EXPECT_EQ(events[2].position, glm::vec2(1280, 360));
    EXPECT_EQ(events[3].kind, Kind::Up);
    EXPECT_EQ(events[3].id, engine::InputState::kMouse);

    // A pause lifts the finger that is still down, once.
    devices.ReleaseAll();
    devices.ReleaseAll();
    input.TakePointerEvents(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Up);
    EXPECT_EQ(events[0].id, 7);
}

TEST(SdlInput, KeysSteerAndJumpAndAPauseReleasesThem) {
    engine::InputState input;
    engine::DeviceControls controls;
    app::SdlInput devices(input, controls);
    glm::vec2 size(1280, 720);
    devices.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W), size, size);
    devices.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RIGHT), size, size);
    devices.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE), size, size);
    devices.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_E), size, size);
    glm::vec2 steer = controls.Steer();
    EXPECT_GT(steer.x, 0.5f);
    EXPECT_GT(steer.y, 0.5f);
    EXPECT_GT(controls.Second().x, 0.5f);
    controls.Apply(input);
    std::vector<std::string> actions;
    input.TakeActions(actions);
    EXPECT_EQ(actions, std::vector<std::string>{"Jump"});
    EXPECT_GT(input.Stick(engine::StickControl::Steer).y, 0.5f);

    devices.ReleaseAll();
    EXPECT_EQ(controls.Steer(), glm::vec2(0.0f));
    EXPECT_EQ(controls.Second(), glm::vec2(0.0f));
    controls.Apply(input);
    EXPECT_EQ(input.Stick(engine::StickControl::Steer), glm::vec2(0.0f)) << "the hero must not run on after a pause";
}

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
        burst.lifetime = 60.0f;
        burst.speed = 30.0f;
        burst.gravity = 0.0f;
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
    w.frames = 3;
    w.width = 480;
    w.height = 270;
    TinyScene scene;
    app::HeadlessHooks hooks;
    hooks.sceneSource = &scene;
    ASSERT_EQ(app::RunWindowed(o, w, stdout, stderr, hooks), 0);

    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(w.screenshotPath->c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "no PNG written";
    EXPECT_GE(width, 480);
    EXPECT_GE(height, 270);
    auto at = [&](int x, int y) {
        const unsigned char* p = pixels + (static_cast<size_t>(y) * width + x) * 3;
        return glm::ivec3(p[0], p[1], p[2]);
    };
    glm::ivec3 clear(51, 77, 230);  // the camera's clear colour (0.2, 0.3, 0.9)
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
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
    glm::ivec3 star = at(static_cast<int>(65 * scale), static_cast<int>(65 * scale));
    EXPECT_GT(star.x, 200);
    EXPECT_GT(star.y, 130);
    EXPECT_LT(star.z, 120);
    // ...and the label's white text sits at the top centre, where the sky is blue.
    int white = 0;
    for (int y = static_cast<int>(20 * scale); y < static_cast<int>(100 * scale); ++y)
        for (int x = width / 2 - 60; x < width / 2 + 60; ++x) {
            glm::ivec3 c = at(x, y);
            if (c.x > 230 && c.y > 230 && c.z > 230) ++white;
        }
    EXPECT_GT(white, 20) << "no label text drawn";
    stbi_image_free(pixels);
}

}  // namespace

namespace {
TEST(FrameLog, OneTabSeparatedLinePerFrameUnderItsHeader) {
    fs::path dir = TempDir("frame_log");
    const std::string path = (dir / "frames.tsv").string();
    {
        app::FrameLog log;
        std::string error;
        ASSERT_TRUE(log.Open(path, error)) << error;
        log.Write({1, 16.5, 0.5, 2.25, 1.0, 0.75, 12.0, 90, 420, 3, ""});
        log.Write({2, 17.0, 0.5, 2.0, 0.0, 0.5, 14.0, 91, 419, 0, ""});
        EXPECT_TRUE(log.Close(error)) << error;
    }
    std::ifstream in(path);
    std::string header, first, second, extra;
    std::getline(in, header);
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_FALSE(std::getline(in, extra));
    EXPECT_EQ(header, "frame\tframe_ms\tinput_ms\tlogic_ms\tphysics_ms\tanimation_ms\trendering_ms\tdraw_calls\tentities\tquality_rung");
    EXPECT_EQ(first, "1\t16.500\t0.500\t2.250\t1.000\t0.750\t12.000\t90\t420\t3");
    EXPECT_EQ(second.substr(0, 2), "2\t");
    EXPECT_NE(app::FrameOverlayText({1, 16.5, 0.5, 2.25, 1.0, 0.75, 12.0, 90, 420, 0, ""}).find("90 draw calls  420 entities"),
              std::string::npos);
    app::FrameStats drawn{1, 16.5, 0.5, 2.25, 1.0, 0.75, 12.0, 90, 420, 3, "quality auto: plain edges"};
    EXPECT_NE(app::FrameOverlayText(drawn).find("entities\nquality auto: plain edges"), std::string::npos);
    // F3's memory lines come last.
    drawn.memory = "memory 150 MiB (own 70 MiB)\ntextures 3.5";
    EXPECT_NE(app::FrameOverlayText(drawn).find("plain edges\nmemory 150 MiB (own 70 MiB)\ntextures 3.5"),
              std::string::npos);

    app::FrameLog bad;
    std::string error;
    EXPECT_FALSE(bad.Open((dir / "missing" / "frames.tsv").string(), error));
    EXPECT_NE(error.find("frames.tsv"), std::string::npos);
}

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
