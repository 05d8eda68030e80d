// The multisampled picture reaches the window whatever the window's colour
// buffer is: a desktop or an ES context (as on phones and in the browser),
// with or without alpha. ES copies samples only between equal formats, so a
// picture made in a fixed format showed no scene at all in some of them.
#include <SDL.h>

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "window_test_support.h"
#include "engine/render/gl/frame_target.h"

namespace {

struct Window {
    const char* name;
    int profile, major, minor;
    int alpha;
};

// A hidden window of that kind with its context current, or the reason there
// is none.
struct Context {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    explicit Context(const Window& w) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, w.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, w.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, w.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, w.alpha);
        window = SDL_CreateWindow("frame target", 0, 0, 64, 32, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
    }
    ~Context() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_GL_ResetAttributes();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

TEST(FrameTarget, TheMultisampledPictureReachesEveryKindOfWindow) {
    if (!window_test::DisplayAvailable()) GTEST_SKIP() << "no display: " << SDL_GetError();
    const Window windows[] = {
        {"desktop 3.3, no alpha", SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, 0},
        {"desktop 3.3, alpha", SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, 8},
        {"ES 3.0, no alpha", SDL_GL_CONTEXT_PROFILE_ES, 3, 0, 0},
        {"ES 3.0, alpha", SDL_GL_CONTEXT_PROFILE_ES, 3, 0, 8},
    };
    int tried = 0;
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        Context gl(w);
        if (!gl.context) continue;  // not every display offers every kind
        ++tried;
        {
            engine::FrameTarget target;
            const GLuint framebuffer = target.Begin({64, 32}, 4);
            if (target.Samples() < 2) continue;
            EXPECT_NE(framebuffer, 0u);
            glViewport(0, 0, 64, 32);
            glClearColor(0.2f, 0.6f, 1.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            target.Resolve();
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            EXPECT_FALSE(target.ResolveRefused());
            uint8_t pixel[4] = {0, 0, 0, 0};
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            glReadPixels(32, 16, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            EXPECT_NEAR(pixel[0], 51, 1);
            EXPECT_NEAR(pixel[1], 153, 1);
            EXPECT_NEAR(pixel[2], 255, 1);
        }
    }
    if (tried == 0) GTEST_SKIP() << "no GL context of any kind: " << SDL_GetError();
}

}  // namespace
