// The game's window: an SDL window with its GL context, opened only on a
// display that really draws (a virtual one counts; SDL's stand-in drivers do
// not), with a line that says how to play without one when it cannot open.
#pragma once
#include <SDL.h>

#include <string>

#include <glm/vec2.hpp>

#include "app/window/window_frontend.h"

namespace app {

// The window and its GL context, released in the right order.
struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool sdlVideo = false;
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();
    // The size in pixels and in screen coordinates (each at least 1x1).
    glm::vec2 Drawable() const;
    glm::vec2 Size() const;
};

// Starts SDL's video, checks the display draws and opens `options`' window
// with a desktop GL 3.3 core or a GLES 3.0 context, made current. False with
// `error` set (ending in how to play without a window) when it cannot.
bool OpenWindow(Window& w, const WindowOptions& options, std::string& error);

}  // namespace app
