// FrameTarget: where the 3D scene is drawn. With multisampling it is an
// offscreen framebuffer of that many samples per pixel, resolved into the
// window's framebuffer once the scene is done (so edges are smooth whatever
// the window system offers). With a render scale below 1 it is an offscreen
// framebuffer of that share of the window's pixels, stretched (filtered) over
// the window's when resolved. Without either, it is the window's framebuffer
// itself.
#pragma once
#include <cstddef>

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
    // (0 or 1: none; more is capped at what the driver offers), drawn at
    // `scale` of the size (0.25 to 1; a scaled picture is not multisampled, as
    // GL ES cannot stretch samples). Returns the framebuffer bound.
    GLuint Begin(glm::ivec2 size, int samples, float scale = 1.0f);
    // The pixels of the picture being drawn (`size` times the scale).
    glm::ivec2 DrawSize() const { return framebuffer_ ? drawSize_ : size_; }
    // Copies the picture into the window's framebuffer and binds that
    // (nothing to do when drawing straight into it).
    void Resolve();
    // Samples per pixel of the last Begin (0 when drawing straight to the window).
    int Samples() const { return samples_; }
    // True when the last Resolve's copy was refused by the driver: that frame
    // is to be drawn again (Begin then draws without what was refused).
    bool ResolveRefused() const { return resolveRefused_; }
    // The colour format of the offscreen picture: the window's own.
    GLenum ColorFormat() const { return colorFormat_; }
    // GL memory of the offscreen colour and depth (a colour sample is kept
    // in 4 bytes, a 24-bit depth sample too); 0 when drawing to the window.
    size_t Bytes() const {
        return framebuffer_ ? static_cast<size_t>(drawSize_.x) * static_cast<size_t>(drawSize_.y) *
                                  static_cast<size_t>(samples_ > 1 ? samples_ : 1) * (4 + 4)
                            : 0;
    }

private:
    void Release();

    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
    glm::ivec2 size_{0, 0}, drawSize_{0, 0};
    int samples_ = 0;
    int maxSamples_ = -1;
    int canInvalidate_ = -1;
    GLenum colorFormat_ = GL_RGBA8;
    bool scaleRefused_ = false;
    bool resolveChecked_ = false;  // the first resolve of this target looked at
    bool resolveRefused_ = false;  // the last Resolve's copy was refused
};

}  // namespace engine
