/*
 * Runs the game from the browser's frame callback and asks the page about focus, canvas size and
 * scene files. RunFrames returns before play has begun, so the exit code reaches the page through
 * Tick.
 */
#include <emscripten.h>
#include <emscripten/html5.h>

#include "app/runner.h"
#include "app/window/window_platform.h"

EM_JS(int, shardhop_page_away, (), { return document.hidden || !document.hasFocus() ? 1 : 0; });
// The page's answer (web/page.js); a page without music to fetch has none.
EM_JS(int, shardhop_scene_ready, (const char* name), {
    return !Module.shardhopSceneReady || Module.shardhopSceneReady(UTF8ToString(name)) ? 1 : 0;
});

namespace app {
namespace {

struct BrowserLoop {
    FrameStep step;
};

void Tick(void* arg) {
    auto* loop = static_cast<BrowserLoop*>(arg);
    std::optional<int> end = loop->step();
    if (!end) return;
    emscripten_cancel_main_loop();
    // The loop owns the step and all it captured, so this lets go of the game; `end` is a copy and
    // outlives it.
    delete loop;
    EM_ASM({ if (Module.onGameExit) Module.onGameExit($0); }, *end);
}

}  // namespace

int RunFrames(FrameStep step) {
    // 0 frames per second: the browser's frame callback sets the pace.
    emscripten_set_main_loop_arg(Tick, new BrowserLoop{std::move(step)}, 0, 0);
    return kExitDone;
}

void WindowSize(int& width, int& height) {
    double w = 0, h = 0;
    // A failed query or an empty canvas keeps the caller's size.
    if (emscripten_get_element_css_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w < 1 || h < 1) return;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
}

bool FocusReallyLost() { return shardhop_page_away() != 0; }

bool SceneFilesReady(const std::string& name) { return shardhop_scene_ready(name.c_str()) != 0; }

}  // namespace app
