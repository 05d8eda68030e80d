// Renderer: the GL side of the game's picture. Created once a GL 3.3 core
// (or GLES 3.0) context is current; each frame it draws the 3D scene of the
// render list and then the scene's UI layer. The frontend draws its own
// panels (pause, advert card) with the overlay calls. This header shows no GL,
// so the frontend stays GL-free.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/platform/memory_use.h"
#include "engine/render/quality.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class DebugLog;
class RenderList;
class Ui;

// The player's picture choices (settings file and command line).
struct RenderSettings {
    // A shadow map from the scene's sun; off, meshes that ask get a round
    // blob on the ground below them instead.
    bool shadows = true;
    // Samples per pixel for smooth edges at the best quality (0 or 1: none;
    // capped at what the driver offers); cheaper rungs take fewer.
    int multisampling = 4;
    // Where on the quality ladder (quality.h) the picture stands; "auto"
    // moves along it as the frames allow (FrameCost).
    Quality quality = Quality::Auto;
};

class Renderer {
public:
    static constexpr const char* kFontFile = "fonts/DejaVuSans-Bold.ttf";

    // `assetRoot` is the assets/ folder (pictures and the font come from it).
    explicit Renderer(std::string assetRoot);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the shaders, uploads the meshes, lists the pictures and opens
    // the font. False with the reason in `error` when drawing is impossible;
    // pictures that do not read as PNG files are listed in `warnings` and
    // skipped. A picture is loaded when first drawn, at the detail drawn,
    // and freed when a scene that does not name it takes over.
    bool Init(std::string& error, std::vector<std::string>& warnings);

    // New settings; a change of quality starts again on its rung.
    void SetSettings(const RenderSettings& settings);
    const RenderSettings& Settings() const;
    // Samples per pixel the last frame was drawn with (0: none).
    int Multisampling() const;
    // With "auto" quality, what the frame just drawn cost (ms of work up to
    // its picture being finished, Finish) and how long it lasted (s): the
    // next frames stand on the rung this asks for (QualityGovernor).
    void FrameCost(double costMs, double seconds);
    // True when the quality moves with the frames' cost (FrameCost matters).
    bool Governed() const;
    // Waits until the frame's drawing is done, so its cost can be measured
    // apart from any wait for the display.
    void Finish();
    // The rung drawn at, and a line about it for the debug overlay
    // ("quality auto: plain edges, shadow map 1024, 3D at 100%").
    int Rung() const;
    std::string QualityText() const;

    // The 3D scene and the UI (when `ui` is given) into the default
    // framebuffer of `size` pixels. `alpha`: Runtime::StepAlpha().
    void DrawFrame(RenderList& list, const Ui* ui, float alpha, glm::ivec2 size);
    // The same with the game's screen in `screen` of the framebuffer (pixels,
    // origin top-left; Ui::ScreenIn): the rest is a dark band.
    void DrawFrame(RenderList& list, const Ui* ui, float alpha, glm::ivec2 size, const ScreenRect& screen);

    // --- frontend panels, drawn over the frame between BeginOverlay and
    // EndOverlay (pixels of the game's screen, origin at its top-left)
    void BeginOverlay();
    void OverlayRect(const ScreenRect& r, glm::vec4 color, float cornerRadius = 0.0f);
    // False when the picture is not loaded.
    bool OverlayPicture(std::string_view picture, const ScreenRect& r, glm::vec4 tint = glm::vec4(1.0f));
    void OverlayText(std::string_view text, const ScreenRect& r, float pixelSize, glm::vec4 color,
                     std::string_view alignment = "Center");
    void EndOverlay();
    // Once a frame after the last drawing.
    void EndFrame();

    // Writes the framebuffer as a PNG; false with the reason in `error`.
    bool Screenshot(const std::string& path, std::string& error) const;
    // Pictures listed in assets/textures, meshes drawn in the last frame.
    size_t PictureCount() const;
    size_t DrawnMeshes() const;
    // GL draw calls since the last DrawFrame began (scene, UI and overlay).
    size_t DrawCalls() const;
    // Lines about missing pictures go here (optional).
    void SetLog(const DebugLog* log);
    // What the renderer holds in GL memory, one part a line: "textures"
    // (the pictures loaded now), "text" (rendered lines), "render targets"
    // (the multisampled picture, the shadow map) and "meshes".
    std::vector<MemoryPart> MemoryUse() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
