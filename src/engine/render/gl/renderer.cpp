/*
 * Draws a frame in two layers: the 3D scene through the frame target, then dark bands and the UI
 * straight into the window's framebuffer. Init must succeed before the first DrawFrame. DrawFrame
 * stores the framebuffer size and the game's screen, which the overlay calls and Screenshot use
 * afterwards. The quality governor links frames: FrameCost feeds it what a frame cost, and the
 * next DrawFrame reads its rung for sampling, render scale and shadow map size.
 */
#include "engine/render/gl/renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/render/gl/frame_target.h"
#include "engine/render/gl/painter_2d.h"
#include "engine/render/gl/scene_pass.h"
#include "engine/render/gl/screenshot.h"
#include "engine/render/gl/text_cache.h"
#include "engine/render/gl/texture_cache.h"
#include "engine/render/gl/ui_pass.h"
#include "engine/render/quality_governor.h"
#include "engine/render/render_list.h"
#include "engine/ui/ui_service.h"

namespace engine {

// Keeps the GL types out of the header. Its parts delete GL objects when destroyed, so the
// renderer must go while its context is still current.
struct Renderer::Impl {
    std::string assetRoot;
    TextureCache textures;
    TextCache text;
    Painter2D painter;
    ScenePass scene;
    FrameTarget target;
    UiPass ui;
    RenderSettings settings;
    QualityGovernor governor{QualityLadder().size()};
    glm::ivec2 size{1, 1};
    ScreenRect screen{{0.0f, 0.0f}, {1.0f, 1.0f}};
    const DebugLog* log = nullptr;
    bool started = false;  // settings given once
    bool resolveRefusalSaid = false;
    // The scene build whose pictures the texture cache holds.
    uint64_t picturesOf = 0;
};

Renderer::Renderer(std::string assetRoot) : impl_(std::make_unique<Impl>()) {
    impl_->assetRoot = std::move(assetRoot);
}

// Defined here because unique_ptr needs the full Impl to delete it.
Renderer::~Renderer() = default;

bool Renderer::Init(std::string& error, std::vector<std::string>& warnings) {
    int version = gl_api::Version();
    bool desktop = gl_api::IsDesktop();
    // Versions are tens and units: 32 on desktop is refused and reported as 3.2.
    if (version < (desktop ? 33 : 30)) {
        error = std::string("the graphics driver offers OpenGL ") + (desktop ? "" : "ES ") +
                std::to_string(version / 10) + "." + std::to_string(version % 10) +
                "; the game needs 3.3 (or ES 3.0)";
        return false;
    }
    Impl& m = *impl_;
    // Made first, as the painter's Init below is handed this texture.
    m.textures.CreateWhite();
    m.textures.ListFolder(m.assetRoot + "/textures", warnings);
    if (!m.text.Open(m.assetRoot + "/" + kFontFile, error)) return false;
    if (!m.painter.Init(m.textures.White(), error)) return false;
    if (!m.scene.Init(error)) return false;
    return true;
}

void Renderer::DrawFrame(RenderList& list, const Ui* ui, float alpha, glm::ivec2 size) {
    DrawFrame(list, ui, alpha, size, ScreenRect{{0.0f, 0.0f}, glm::vec2(glm::max(size, glm::ivec2(1)))});
}

void Renderer::DrawFrame(RenderList& list, const Ui* ui, float alpha, glm::ivec2 size, const ScreenRect& screen) {
    Impl& m = *impl_;
    // A window of no size counts as one pixel, which keeps the division by `full` below defined.
    m.size = glm::max(size, glm::ivec2(1));
    // The game's screen in whole pixels, inside the framebuffer.
    const glm::vec2 full(m.size);
    // Leaves room for at least one pixel: in a framebuffer 800 wide min.x is at most 799, so
    // max.x, at least min.x + 1, still fits.
    const glm::vec2 min = glm::clamp(glm::floor(screen.min), glm::vec2(0.0f), full - 1.0f);
    const glm::vec2 max = glm::clamp(glm::floor(screen.Max()), min + 1.0f, full);
    m.screen = {min, max - min};
    m.painter.ResetDrawCalls();
    // A new scene: the last one's pictures out unless it names them too;
    // its own load as they are first drawn, at the detail drawn.
    if (ui && ui->ScenesBuilt() != m.picturesOf) {
        m.picturesOf = ui->ScenesBuilt();
        m.textures.Keep(ui->ScenePictures());
    }
    // GL counts rows from the bottom.
    const glm::ivec2 origin(static_cast<int>(min.x), m.size.y - static_cast<int>(max.y));
    // The scene goes into the multisampled (or smaller) target, the UI
    // (smooth already) straight onto the resolved picture, at full size.
    const QualityRung& rung = QualityLadder()[static_cast<size_t>(m.governor.Rung())];
    // A rung sampling as much as the top one takes the player's number as it is, even a higher
    // one; the others cap it. If the top rung had 4 and the player chose 8, the top would draw
    // with 8 and a rung of 2 with 2.
    const int samples = rung.multisampling >= QualityLadder()[0].multisampling
                            ? m.settings.multisampling
                            : std::min(rung.multisampling, m.settings.multisampling);
    auto drawScene = [&](int sampling, float scale) {
        GLuint framebuffer = m.target.Begin(m.size, sampling, scale);
        // The game's screen in the target's pixels.
        const glm::vec2 k = glm::vec2(m.target.DrawSize()) / full;
        // At a render scale of 0.5 in a window 800 wide, a screen starting at pixel 100 starts at
        // 50 in the target.
        const glm::ivec2 sceneOrigin(glm::round(glm::vec2(origin) * k));
        const glm::ivec2 sceneSize = glm::max(glm::ivec2(glm::round(m.screen.size * k)), glm::ivec2(1));
        m.scene.Draw(list, alpha, sceneSize, sceneOrigin, m.settings.shadows, rung.shadowMapSize, framebuffer);
        // This also binds the window's framebuffer again, where the bands and the UI are drawn
        // next.
        m.target.Resolve();
    };
    drawScene(samples, rung.renderScale);
    if (m.target.ResolveRefused()) {
        // Said once; the frame is drawn again straight into the window.
        if (m.log && !m.resolveRefusalSaid)
            m.log->Write("renderer: the window cannot take a multisampled or scaled picture; "
                         "drawing straight into it, without smooth edges");
        m.resolveRefusalSaid = true;
        drawScene(0, 1.0f);
    }
    // The scene left the viewport on the game's screen, perhaps in a smaller target; the painter
    // covers the whole window.
    glViewport(0, 0, m.size.x, m.size.y);
    const bool banded = m.screen.size != full;
    if (!banded && !ui) return;
    m.painter.Begin(full);
    if (banded) {
        const glm::vec4 band(0.03f, 0.04f, 0.08f, 1.0f);
        // The upper and lower bands span the full width and the side ones fill the height between
        // them, so no two overlap. A screen from x 100 to 700 in 800x600 gives two side bands 100
        // wide and two of no height.
        m.painter.Rect({{0.0f, 0.0f}, {full.x, min.y}}, band);
        m.painter.Rect({{0.0f, max.y}, {full.x, full.y - max.y}}, band);
        m.painter.Rect({{0.0f, min.y}, {min.x, max.y - min.y}}, band);
        m.painter.Rect({{max.x, min.y}, {full.x - max.x, max.y - min.y}}, band);
    }
    if (ui) m.ui.Draw(*ui, m.painter, m.textures, m.text, m.log);
    m.painter.End();
}

void Renderer::SetSettings(const RenderSettings& settings) {
    // A new governor forgets the costs measured so far, so other settings can change without
    // losing them. `started` makes the first call count even when its quality equals the default.
    if (settings.quality != impl_->settings.quality || !impl_->started)
        impl_->governor = QualityGovernor(QualityLadder().size(), RungOf(settings.quality));
    impl_->started = true;
    impl_->settings = settings;
}

void Renderer::FrameCost(double costMs, double seconds) {
    // With a fixed quality the costs are dropped and the rung stays where SetSettings put it.
    if (Governed()) impl_->governor.Frame(costMs, seconds);
}

bool Renderer::Governed() const { return impl_->settings.quality == Quality::Auto; }

void Renderer::Finish() { glFinish(); }

int Renderer::Rung() const { return impl_->governor.Rung(); }

std::string Renderer::QualityText() const {
    return "quality " + std::string(QualityName(impl_->settings.quality)) + ": " +
           DescribeRung(impl_->governor.Rung(), impl_->target.Samples(), impl_->settings.shadows);
}
const RenderSettings& Renderer::Settings() const { return impl_->settings; }
int Renderer::Multisampling() const { return impl_->target.Samples(); }

// Moves positions to the game's screen of the last DrawFrame, so a panel at 0,0 starts inside the
// bands.
void Renderer::BeginOverlay() { impl_->painter.Begin(glm::vec2(impl_->size), impl_->screen.min); }

void Renderer::OverlayRect(const ScreenRect& r, glm::vec4 color, float cornerRadius) {
    impl_->painter.Rect(r, color, cornerRadius);
}

bool Renderer::OverlayPicture(std::string_view picture, const ScreenRect& r, glm::vec4 tint) {
    const Texture* t = impl_->textures.Find(picture, r.size);
    if (!t) return false;
    impl_->painter.Picture(*t, r, tint);
    return true;
}

void Renderer::OverlayText(std::string_view text, const ScreenRect& r, float pixelSize, glm::vec4 color,
                           std::string_view alignment) {
    DrawTextIn(impl_->painter, impl_->text, text, r, pixelSize, alignment, color);
}

void Renderer::EndOverlay() { impl_->painter.End(); }

void Renderer::EndFrame() { impl_->text.EndFrame(); }

bool Renderer::Screenshot(const std::string& path, std::string& error) const {
    // Uses the last DrawFrame's size, so it belongs after a frame and before its picture is given
    // up.
    return SaveScreenshot(path, impl_->size.x, impl_->size.y, error);
}

size_t Renderer::PictureCount() const { return impl_->textures.Size(); }
size_t Renderer::DrawnMeshes() const { return impl_->scene.DrawnMeshes(); }
// The scene counts anew in its Draw and the painter at the start of DrawFrame, so overlay calls
// add to the same frame.
size_t Renderer::DrawCalls() const { return impl_->scene.DrawCalls() + impl_->painter.DrawCalls(); }
void Renderer::SetLog(const DebugLog* log) {
    impl_->log = log;
    impl_->textures.SetLog(log);
}

std::vector<MemoryPart> Renderer::MemoryUse() const {
    const Impl& m = *impl_;
    std::vector<MemoryPart> parts;
    parts.push_back({"textures", m.textures.Bytes(), m.textures.Loaded(),
                     "pictures loaded of " + std::to_string(m.textures.Size())});
    parts.push_back({"text", m.text.Bytes(), m.text.Size(), "lines, " + std::to_string(m.text.Faces()) + " font faces"});
    const ShadowMap& shadows = m.scene.Shadows();
    std::string targets;
    if (m.target.Bytes() > 0)
        targets = (m.target.Samples() > 1 ? std::to_string(m.target.Samples()) + " samples" : std::string("scaled")) +
                  " at " + std::to_string(m.target.DrawSize().x) + "x" + std::to_string(m.target.DrawSize().y);
    if (shadows.Bytes() > 0)
        targets += (targets.empty() ? "" : ", ") + std::string("shadow map ") + std::to_string(shadows.Size()) + "x" +
                   std::to_string(shadows.Size());
    if (targets.empty()) targets = "none (no multisampling, no shadow map)";
    // The count is 0 to 2, one for each target that holds memory now.
    parts.push_back({"render targets", m.target.Bytes() + shadows.Bytes(),
                     size_t(m.target.Bytes() > 0) + size_t(shadows.Bytes() > 0), targets});
    parts.push_back({"meshes", m.scene.MeshBytes() + m.scene.InstanceBytes(), m.scene.MeshCount(),
                     "shared meshes and the instance buffer"});
    return parts;
}

}  // namespace engine
