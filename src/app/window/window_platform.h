// Where the windowed game runs: what differs between a desktop window and a
// browser page. The desktop drives the frames in a loop of its own; the
// browser calls one frame per display refresh (its frame callback, which
// stops while the tab is hidden) and keeps the canvas the size of the page.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace app {

// One frame of play: nullopt while play goes on, else the run's exit code.
using FrameStep = std::function<std::optional<int>()>;

// Calls `step` once per frame until it gives an exit code. The desktop
// returns that code; the browser returns at once (kExitDone) and keeps
// calling `step` from its frame callback, then lets the page know the code.
int RunFrames(FrameStep step);

// The window's size in screen coordinates: in the browser the page's canvas
// decides it; the desktop keeps the size asked for.
void WindowSize(int& width, int& height);

// Whether a focus-lost or hidden event of the window means the player went
// away: always on the desktop; in the browser only while the page is hidden
// or really without focus (a page can hear of a lost focus it still has).
bool FocusReallyLost();

// Whether scene `name` may load now. The browser's page fetches a scene's
// music when the scene is asked for (the game's other files come with the
// page): no until those pieces are in. The desktop has every file: yes.
bool SceneFilesReady(const std::string& name);

}  // namespace app
