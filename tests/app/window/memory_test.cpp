// What the renderer holds in GL memory, counted where it is made: pictures
// loaded when asked for or when a scene names them and freed when the next
// scene does not, and the multisampled target's size; then the --memory
// report of a real windowed run. Under a virtual display, like the picture
// tests.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "window_test_support.h"
#include "app/game_builder.h"
#include "app/window/window_frontend.h"
#include "engine/platform/memory_use.h"
#include "engine/render/gl/frame_target.h"
#include "engine/render/gl/texture_cache.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace {

namespace fs = std::filesystem;
using window_test::DisplayAvailable;

// A hidden window with a GL 3.3 core context, current while it lives.
struct GlContext {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GlContext() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        window = SDL_CreateWindow("memory", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
    }
    ~GlContext() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

void WritePng(const fs::path& file, int w, int h) {
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4, 200);
    ASSERT_TRUE(stbi_write_png(file.c_str(), w, h, 4, rgba.data(), w * 4));
}

// The width GL itself gives level `level` of texture `id`.
GLint GlWidth(GLuint id, GLint level) {
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, id);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    return width;
}

TEST(TextureMemory, PicturesLoadWhenAskedForAndLeaveWithTheScene) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display: " << SDL_GetError();
    GlContext gl;
    ASSERT_NE(gl.context, nullptr) << SDL_GetError();
    const fs::path dir = window_test::TempDir("texture_memory");
    WritePng(dir / "wide.png", 8, 4);
    fs::create_directories(dir / "icons");
    WritePng(dir / "icons" / "square.png", 16, 16);
    std::ofstream(dir / "broken.png") << "not a picture";
    std::ofstream(dir / "notes.txt") << "not listed";

    engine::TextureCache cache;
    std::vector<std::string> problems;
    cache.ListFolder(dir.string(), problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("broken.png"), std::string::npos) << problems[0];
    EXPECT_EQ(cache.Size(), 2u);
    // Listed, nothing decoded yet.
    EXPECT_EQ(cache.Loaded(), 0u);
    EXPECT_EQ(cache.Bytes(), 0u);

    // Asked for, a picture is uploaded with its smaller copies, and its
    // bytes (8x4, 4x2, 2x1, 1x1 of four bytes) are counted once.
    const engine::Texture* wide = cache.Find("wide.png");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->width, 8);
    EXPECT_EQ(wide->height, 4);
    EXPECT_EQ(GlWidth(wide->id, 0), 8);
    EXPECT_EQ(GlWidth(wide->id, 3), 1);
    EXPECT_EQ(cache.Bytes(), 4u * (32 + 8 + 2 + 1));
    EXPECT_EQ(cache.Find("wide.png"), wide);
    EXPECT_EQ(cache.Bytes(), 4u * (32 + 8 + 2 + 1));
    EXPECT_EQ(cache.Find("missing.png"), nullptr);
    EXPECT_EQ(cache.Find("broken.png"), nullptr);

    // A scene naming only the square: the wide one goes, the square comes
    // when it is drawn.
    const GLuint wideId = wide->id;
    cache.Keep({"icons/square.png", "missing.png"});
    EXPECT_EQ(cache.Loaded(), 0u);
    EXPECT_EQ(cache.Bytes(), 0u);
    EXPECT_FALSE(glIsTexture(wideId));
    // Drawn at 4 pixels, its 16x16 is never read: GL holds 8x8 and below.
    const engine::Texture* square = cache.Find("icons/square.png", {4, 4});
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->width, 16);
    EXPECT_EQ(square->levelsLeftOut, 1);
    EXPECT_EQ(GlWidth(square->id, 0), 8);
    EXPECT_EQ(cache.Bytes(), engine::PictureBytes(8, 8, true));
    // Drawn at full size it is loaded again with its full picture, and a
    // smaller drawing after that keeps it.
    square = cache.Find("icons/square.png", {16, 16});
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->levelsLeftOut, 0);
    EXPECT_EQ(GlWidth(square->id, 0), 16);
    EXPECT_EQ(cache.Bytes(), engine::PictureBytes(16, 16, true));
    const GLuint fullId = square->id;
    EXPECT_EQ(cache.Find("icons/square.png", {4, 4})->id, fullId);
    // Asked for again, the wide one is back.
    ASSERT_NE(cache.Find("wide.png"), nullptr);
    EXPECT_EQ(cache.Bytes(), engine::PictureBytes(16, 16, true) + engine::PictureBytes(8, 4, true));
    cache.Keep({});
    EXPECT_EQ(cache.Loaded(), 0u);
    EXPECT_EQ(cache.Bytes(), 0u);
}

// The chain of smaller copies the cache makes is the one the driver makes
// itself, pixel for pixel, for pictures of even and odd sizes: a picture
// looks the same whichever made it. Pixel-exact only for the software
// renderer the game is measured on; another driver rounds its own way.
TEST(TextureMemory, TheSmallerCopiesAreTheDriversOwn) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display: " << SDL_GetError();
    GlContext gl;
    ASSERT_NE(gl.context, nullptr) << SDL_GetError();
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (renderer.find("llvmpipe") == std::string::npos) GTEST_SKIP() << "driver " << renderer;
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{16, 16}, {19, 7}, {12, 5}, {1, 9}}) {
        std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
        uint32_t seed = 12345u + static_cast<uint32_t>(w * 31 + h);
        for (unsigned char& b : rgba) b = static_cast<unsigned char>((seed = seed * 1664525u + 1013904223u) >> 24);
        engine::Texture ours = engine::TextureCache::Upload(rgba.data(), w, h, true);
        GLuint theirs = 0;
        glGenTextures(1, &theirs);
        glBindTexture(GL_TEXTURE_2D, theirs);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        for (int level = 0, lw = w, lh = h;; ++level, lw = std::max(lw / 2, 1), lh = std::max(lh / 2, 1)) {
            EXPECT_EQ(GlWidth(ours.id, level), lw) << w << "x" << h << " level " << level;
            std::vector<unsigned char> a(static_cast<size_t>(lw) * lh * 4), b(a.size());
            glBindTexture(GL_TEXTURE_2D, ours.id);
            glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, a.data());
            glBindTexture(GL_TEXTURE_2D, theirs);
            glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, b.data());
            EXPECT_EQ(a, b) << w << "x" << h << " level " << level;
            if (lw == 1 && lh == 1) break;
        }
        // Left out, the largest copies are not held; the rest are the same.
        engine::Texture smaller = engine::TextureCache::Upload(rgba.data(), w, h, true, 2);
        EXPECT_EQ(smaller.levelsLeftOut, std::min(2, static_cast<int>(std::log2(std::max(w, h)))));
        EXPECT_EQ(GlWidth(smaller.id, 0), std::max(w >> smaller.levelsLeftOut, 1));
        engine::TextureCache::Release(ours);
        engine::TextureCache::Release(smaller);
        glDeleteTextures(1, &theirs);
    }
}

TEST(TargetMemory, TheMultisampledPictureCountsItsSamples) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display: " << SDL_GetError();
    GlContext gl;
    ASSERT_NE(gl.context, nullptr) << SDL_GetError();
    engine::FrameTarget target;
    target.Begin({64, 32}, 0);
    EXPECT_EQ(target.Bytes(), 0u);
    target.Begin({64, 32}, 4);
    if (target.Samples() < 2) GTEST_SKIP() << "the driver offers no multisampling";
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_EQ(samples, target.Samples());
    EXPECT_EQ(target.Bytes(), 64u * 32 * static_cast<size_t>(target.Samples()) * 8);
    target.Begin({64, 32}, 0);
    EXPECT_EQ(target.Bytes(), 0u);
}

// A scene built in code: two pictures shown and one on a hidden entity.
class PictureScene : public engine::SceneSource {
public:
    void Build(engine::Scene& s, const std::string&) override {
        s.CreateEntity("MainCamera").Add<engine::Camera>();
        Picture(s, "Star", "star_yellow.png");
        Picture(s, "Button", "button_green.png");
        Picture(s, "Later", "icon_home.png").SetActive(false);
    }
    bool Exists(const std::string& name) const override { return name == "Pictures"; }

private:
    static engine::Entity& Picture(engine::Scene& s, const char* name, const char* picture) {
        engine::Entity& e = s.CreateEntity(name);
        e.Add<engine::RectTransform>().size = {100, 100};
        e.Add<engine::Image>().SetPicture(picture);
        return e;
    }
};

TEST(MemoryReport, AWindowedRunSaysWhatItsPartsHold) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display: " << SDL_GetError();
    const fs::path dir = window_test::TempDir("memory_report");
    app::Options o;
    o.assetDir = SHARDHOP_ASSET_DIR;
    o.scene = "Pictures";
    o.storePath = (dir / "progress.db").string();
    o.memory = true;
    app::WindowOptions w;
    w.frames = 3;
    w.width = 320;
    w.height = 180;
    w.multisampling = 0;
    w.shadows = false;
    PictureScene scene;
    app::HeadlessHooks hooks;
    hooks.sceneSource = &scene;
    std::FILE* err = std::tmpfile();
    ASSERT_NE(err, nullptr);
    ASSERT_EQ(app::RunWindowed(o, w, stdout, err, hooks), 0);
    std::rewind(err);
    std::string report;
    for (int c; (c = std::fgetc(err)) != EOF;) report += static_cast<char>(c);
    std::fclose(err);

    EXPECT_NE(report.find("memory: "), std::string::npos) << report;
    EXPECT_NE(report.find(" resident (peak "), std::string::npos) << report;
    // The two pictures drawn, at 100x100 of the 1280x720 screen in a window
    // of 320x180, so at 25 pixels: the star's 256x256 from its 32x32 copy,
    // the button's 384x128 from its 48x16 one. The hidden picture is not
    // loaded until it shows.
    const size_t pictures = engine::PictureBytes(32, 32, true) + engine::PictureBytes(48, 16, true);
    std::istringstream lines(report);
    std::string line;
    bool textures = false, targets = false, scene_ = false;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        if (name == "textures") {
            textures = true;
            double mib = 0;
            std::string unit;
            size_t count = 0;
            words >> mib >> unit >> count;
            EXPECT_NEAR(mib, static_cast<double>(pictures) / (1 << 20), 0.05) << line;
            EXPECT_EQ(count, 2u) << line;
        }
        if (name == "render") {
            targets = true;
            EXPECT_NE(line.find(" 0.0 MiB"), std::string::npos) << "no multisampling, no shadow map: " << line;
        }
        if (name == "scene") scene_ = true;
    }
    EXPECT_TRUE(textures && targets && scene_) << report;
}

}  // namespace
