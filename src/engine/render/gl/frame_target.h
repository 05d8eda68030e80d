// FrameTarget: where the 3D scene is drawn. With multisampling it is an
// offscreen framebuffer of that many samples per pixel, resolved into the
// window's framebuffer once the scene is done (so edges are smooth whatever
// the window system offers); without, it is the window's framebuffer itself.
#pragma once
#include "engine/render/gl/gl_api.h"
#include <glm/vec2.hpp>

namespace engine {

class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // Binds the target for a frame of `size` pixels with `samples` per pixel
    // (0 or 1: none; more is capped at what the driver offers). Returns the
    // framebuffer bound.
    GLuint Begin(glm::ivec2 size, int samples);
    // Copies the multisampled picture into the window's framebuffer and
    // binds that (nothing to do without multisampling).
    void Resolve();
    // Samples per pixel of the last Begin (0 when drawing straight to the window).
    int Samples() const { return samples_; }

private:
    void Release();

    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
    glm::ivec2 size_{0, 0};
    int samples_ = 0;
    int maxSamples_ = -1;
    int canInvalidate_ = -1;
};

}  // namespace engine
