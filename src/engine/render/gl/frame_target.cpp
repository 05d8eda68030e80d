#include "engine/render/gl/frame_target.h"

#include <algorithm>

namespace engine {

FrameTarget::~FrameTarget() { Release(); }

void FrameTarget::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = color_ = depth_ = 0;
    size_ = {0, 0};
}

GLuint FrameTarget::Begin(glm::ivec2 size, int samples) {
    if (maxSamples_ < 0) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        maxSamples_ = std::max(most, 0);
    }
    samples = samples > 1 ? std::min(samples, maxSamples_) : 0;
    if (samples <= 1) {
        if (framebuffer_) Release();
        samples_ = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return 0;
    }
    if (!framebuffer_ || size != size_ || samples != samples_) {
        Release();
        size_ = size;
        samples_ = samples;
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, gl_api::kWindowColorFormat, size.x, size.y);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // The driver refuses this many samples: draw without.
            Release();
            maxSamples_ = 0;
            samples_ = 0;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return 0;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return framebuffer_;
}

void FrameTarget::Resolve() {
    if (!framebuffer_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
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
