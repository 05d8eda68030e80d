// An upright window (a phone held the wrong way up) shows the game in a
// landscape band across its middle: the 3D picture and the HUD inside the
// band, dark above and below it.
#include <SDL.h>

#include <filesystem>
#include <string>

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

// A red box filling the middle of the view over a blue clear colour, and a
// gold star at the screen's top-left.
class BandScene : public engine::SceneSource {
public:
    void Build(engine::Scene& s, const std::string&) override {
        engine::Entity& camera = s.CreateEntity("MainCamera");
        camera.SetPosition({0, 0, -5});
        camera.Add<engine::Camera>().clearColor = {0.2f, 0.3f, 0.9f, 1};
        s.CreateEntity("Sun").Add<engine::DirectionalLight>();
        engine::Entity& box = s.CreateEntity("Box");
        box.SetLocalScale({2, 2, 0.2f});
        auto& r = box.Add<engine::MeshRenderer>();
        r.color = {0.95f, 0.2f, 0.2f, 1};
        r.emission = 0.6f;
        engine::Entity& star = s.CreateEntity("Star");
        auto& rect = star.Add<engine::RectTransform>();
        rect.anchor = engine::Anchor::TopLeft;
        rect.offset = {20, 20};
        rect.size = {160, 160};
        star.Add<engine::Image>().SetPicture("star_yellow.png");
    }
    bool Exists(const std::string& name) const override { return name == "Band"; }
};

using window_test::DisplayAvailable;

TEST(UprightWindow, ShowsTheGameInALandscapeBand) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display: " << SDL_GetError();
    fs::path dir = window_test::TempDir("upright");
    app::Options o;
    o.assetDir = SHARDHOP_ASSET_DIR;
    o.scene = "Band";
    o.storePath = (dir / "progress.db").string();
    app::WindowOptions w;
    w.screenshotPath = (dir / "shot.png").string();
    w.frames = 2;
    w.width = 270;
    w.height = 480;
    BandScene scene;
    app::HeadlessHooks hooks;
    hooks.sceneSource = &scene;
    ASSERT_EQ(app::RunWindowed(o, w, stdout, stderr, hooks), 0);

    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(w.screenshotPath->c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "no PNG written";
    auto at = [&](int x, int y) {
        const unsigned char* p = pixels + (static_cast<size_t>(y) * width + x) * 3;
        return glm::ivec3(p[0], p[1], p[2]);
    };
    const engine::ScreenRect band = engine::Ui::ScreenIn({float(width), float(height)});
    ASSERT_LT(band.size.y, height * 0.75f) << "an upright window gets a band";
    const int top = static_cast<int>(band.min.y), bottom = static_cast<int>(band.Max().y);
    // Dark above and below the band, along the whole width.
    for (int x : {1, width / 2, width - 2})
        for (int y : {1, top - 2, bottom + 1, height - 2}) {
            SCOPED_TRACE("at " + std::to_string(x) + "," + std::to_string(y));
            glm::ivec3 c = at(x, y);
            EXPECT_LT(c.x + c.y + c.z, 90);
        }
    // The band shows the scene: the red box in its middle, the blue clear
    // colour towards its sides (a 4:3 view, not a squeezed one).
    glm::ivec3 mid = at(width / 2, (top + bottom) / 2);
    EXPECT_GT(mid.x, mid.z + 60);
    glm::ivec3 side = at(3, (top + bottom) / 2);
    EXPECT_GT(side.z, side.x + 60);
    // The star sits at the band's top-left, scaled by the band's height.
    const float k = band.size.y / 720.0f;
    glm::ivec3 star = at(static_cast<int>(100 * k), top + static_cast<int>(100 * k));
    EXPECT_GT(star.x, 200);
    EXPECT_GT(star.y, 130);
    EXPECT_LT(star.z, 120);
    stbi_image_free(pixels);
}

}  // namespace
