/*
 * Runs frames in a plain loop until one returns a code, with fixed desktop answers.
 */
#include "app/window/window_platform.h"

namespace app {

int RunFrames(FrameStep step) {
    for (;;)
        if (std::optional<int> code = step()) return *code;
}

void WindowSize(int&, int&) {}

bool FocusReallyLost() { return true; }

bool SceneFilesReady(const std::string&) { return true; }

}  // namespace app
