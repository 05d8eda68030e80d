// What the renderer holds in GL memory, counted where it is made: pictures
// loaded when asked for or when a scene names them and freed when the next
// scene does not, and the multisampled target's size; then the --memory
// report of a real windowed run. Under a virtual display, like the picture
// tests.
#include <SDL.h>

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

    // A scene naming only the square: it comes in, the wide one goes.
    const GLuint wideId = wide->id;
    cache.Keep({"icons/square.png", "missing.png"});
    EXPECT_EQ(cache.Loaded(), 1u);
    EXPECT_EQ(cache.Bytes(), engine::PictureBytes(16, 16, true));
    EXPECT_FALSE(glIsTexture(wideId));
    // Asked for again, it is back.
    ASSERT_NE(cache.Find("wide.png"), nullptr);
    EXPECT_EQ(cache.Bytes(), engine::PictureBytes(16, 16, true) + engine::PictureBytes(8, 4, true));
    cache.Keep({});
    EXPECT_EQ(cache.Loaded(), 0u);
    EXPECT_EQ(cache.Bytes(), 0u);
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
    // The three pictures the scene names, the hidden one too: 256x256 twice
    // and 384x128, with their smaller copies.
    const size_t pictures = 2 * engine::PictureBytes(256, 256, true) + engine::PictureBytes(384, 128, true);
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
            EXPECT_EQ(count, 3u) << line;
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
