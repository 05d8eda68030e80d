#include "app/window/gl_window.h"

#include <algorithm>
#include <cstdlib>

#include "app/window/window_platform.h"

namespace app {
namespace {

// How to play when no window can open.
constexpr const char* kPlayWithoutWindow =
    "; play without a window with --headless, or in a virtual display: xvfb-run -a shardhop";

constexpr int kDisplayAttempts = 5;
constexpr Uint32 kDisplayRetryMs = 200;

// SDL's stand-in drivers draw nowhere: a window on them shows nothing.
bool DrawsNowhere(const char* driver) {
    return driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
}

}  // namespace

Window::~Window() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

glm::vec2 Window::Drawable() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return glm::vec2(std::max(w, 1), std::max(h, 1));
}

glm::vec2 Window::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return glm::vec2(std::max(w, 1), std::max(h, 1));
}

bool OpenWindow(Window& w, const WindowOptions& options, std::string& error) {
#ifndef __EMSCRIPTEN__
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool askedNowhere = asked && DrawsNowhere(asked);
    if (!asked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        error = std::string("there is no display to open a window on (the environment names no DISPLAY or WAYLAND_DISPLAY)") + kPlayWithoutWindow;
        return false;
    }
#endif
    // A click that also gives the window focus is a click: a player's first
    // tap on a button must press it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error = std::string("there is no display to open a window on (") + SDL_GetError() + ")" + kPlayWithoutWindow;
        return false;
    }
    w.sdlVideo = true;
#ifndef __EMSCRIPTEN__
    // A display server that is there but busy can refuse a connection for a
    // moment (SDL then falls back to a driver that draws nowhere): ask again.
    for (int attempt = 0; attempt < kDisplayAttempts && DrawsNowhere(SDL_GetCurrentVideoDriver()) && !askedNowhere;
         ++attempt) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
        SDL_Delay(kDisplayRetryMs);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
            w.sdlVideo = false;
            error = std::string("there is no display to open a window on (") + SDL_GetError() + ")" + kPlayWithoutWindow;
            return false;
        }
    }
    if (DrawsNowhere(SDL_GetCurrentVideoDriver()) && !askedNowhere) {
        error = std::string("there is no display to open a window on (only SDL's ") + SDL_GetCurrentVideoDriver() +
                " driver)" + kPlayWithoutWindow;
        return false;
    }
#endif
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Desktop GL 3.3 core first, then GLES 3.0. The window's own buffer is
    // single-sampled: the renderer multisamples offscreen and resolves into
    // it (a virtual display offers no multisampled window buffers at all).
    struct Attempt {
        int profile, major, minor, samples;
    };
    for (Attempt a : {Attempt{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, 0}, Attempt{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, 0}}) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.samples);
        int width = options.width, height = options.height;
        WindowSize(width, height);
        w.window = SDL_CreateWindow("Shardhop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!w.window) continue;
        w.context = SDL_GL_CreateContext(w.window);
        if (w.context) break;
        SDL_DestroyWindow(w.window);
        w.window = nullptr;
    }
    if (!w.context) {
        error = std::string("cannot create an OpenGL 3.3 or ES 3.0 context: ") + SDL_GetError() + kPlayWithoutWindow;
        return false;
    }
    SDL_GL_MakeCurrent(w.window, w.context);
    return true;
}

}  // namespace app
