#include "engine/render/gl/frame_target.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace engine {

FrameTarget::~FrameTarget() { Release(); }

void FrameTarget::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = color_ = depth_ = 0;
    size_ = drawSize_ = {0, 0};
}

namespace {

// The format of the window's own colour buffer, which a multisampled picture
// must share to be resolved into it: windows (and the browser's canvas) come
// with or without alpha, and some with 5-6-5 colour.
GLenum WindowColorFormat() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const GLenum back = gl_api::WindowBackBuffer();
    GLint red = 0, alpha = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, back, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, &red);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, back, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
    if (red == 5) return GL_RGB565;
    return alpha > 0 ? GL_RGBA8 : GL_RGB8;
}

}  // namespace

GLuint FrameTarget::Begin(glm::ivec2 size, int samples, float scale) {
    if (maxSamples_ < 0) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        maxSamples_ = std::max(most, 0);
        while (glGetError() != GL_NO_ERROR) {
        }
        colorFormat_ = WindowColorFormat();
        // A driver that cannot say keeps the usual format; the first
        // resolve tells whether it fits.
        if (glGetError() != GL_NO_ERROR) colorFormat_ = GL_RGBA8;
    }
    scale = scaleRefused_ ? 1.0f : std::clamp(scale, 0.25f, 1.0f);
    const glm::ivec2 drawSize =
        scale < 1.0f ? glm::max(glm::ivec2(glm::round(glm::vec2(size) * scale)), glm::ivec2(1)) : size;
    samples = samples > 1 && drawSize == size ? std::min(samples, maxSamples_) : 0;
    if (samples <= 1 && drawSize == size) {
        if (framebuffer_) Release();
        samples_ = 0;
        size_ = size;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return 0;
    }
    if (!framebuffer_ || size != size_ || drawSize != drawSize_ || samples != samples_) {
        Release();
        size_ = size;
        drawSize_ = drawSize;
        samples_ = samples;
        resolveChecked_ = false;
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, colorFormat_, drawSize.x, drawSize.y);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, drawSize.x, drawSize.y);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // The driver refuses this many samples (or the target): draw
            // straight into the window, without either.
            Release();
            if (samples > 1) maxSamples_ = 0;
            if (drawSize != size) scaleRefused_ = true;
            samples_ = 0;
            size_ = size;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return 0;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return framebuffer_;
}

void FrameTarget::Resolve() {
    resolveRefused_ = false;
    if (!framebuffer_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A window the picture cannot be copied into would show no scene at
    // all: the first copy of a target is checked, and once refused, frames
    // are drawn straight into the window without what it refused (smooth
    // edges or a smaller picture).
    const bool check = !resolveChecked_;
    resolveChecked_ = true;
    if (check)
        while (glGetError() != GL_NO_ERROR) {
        }
    // A smaller picture is stretched with filtering; samples are resolved
    // pixel for pixel.
    glBlitFramebuffer(0, 0, drawSize_.x, drawSize_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT,
                      drawSize_ == size_ ? GL_NEAREST : GL_LINEAR);
    if (check && glGetError() != GL_NO_ERROR) {
        if (samples_ > 1) maxSamples_ = 0;
        if (drawSize_ != size_) scaleRefused_ = true;
        resolveRefused_ = true;
    }
    // The samples need not survive the frame; telling the driver saves a
    // store on tiled (phone) GPUs.
    if (canInvalidate_ < 0)
        canInvalidate_ = (!gl_api::IsDesktop() || gl_api::Version() >= 43 ||
                          gl_api::HasExtension("GL_ARB_invalidate_subdata"))
                             ? 1
                             : 0;
    if (canInvalidate_) {
        const GLenum discard[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
        glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 2, discard);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
