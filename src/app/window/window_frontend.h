// The windowed frontend: an SDL2 window with a GL context, the game's real
// services (SQLite progress store, SDL_mixer sound, the simulated advert
// network, links opened by the platform), a main loop that feeds real frame
// times to the runtime, maps mouse, touch, keys and pads onto the controls,
// pauses on focus loss or while an advert shows, and draws every frame.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/render/quality.h"
#include "app/runner.h"

namespace app {

struct WindowOptions {
    // Write the picture of frame `frames` to this PNG file, then exit.
    std::optional<std::string> screenshotPath;
    // Exit after this many frames (with a screenshot, default 30).
    std::optional<int32_t> frames;
    // Window size in screen coordinates.
    int32_t width = 1280;
    int32_t height = 720;
    // --ads simulated|none: this run's choice over the settings file's.
    std::optional<std::string> adverts;
    // --frame-log FILE: one line of frame figures per frame.
    std::optional<std::string> frameLogPath;
    // Tests: called before each picture's events are read, with the number
    // of pictures drawn so far; a test pushes SDL events there
    // (SDL_PushEvent) to play through the devices as a player would.
    std::function<void(int32_t picture)> beforeEvents;
    // --shadows on|off and --msaa N: this run's picture over the settings file's.
    std::optional<bool> shadows;
    std::optional<int32_t> multisampling;
    // --quality auto|high|medium|low: likewise.
    std::optional<engine::Quality> quality;
};

// Takes --screenshot FILE, --frames N, --window WxH, --ads simulated|none,
// --frame-log FILE, --shadows on|off, --msaa N and --quality Q out of `args` (the
// rest goes to ParseOptions). False with `error` set on a bad value.
bool TakeWindowOptions(std::vector<std::string>& args, WindowOptions& window, std::string& error);
// The --help lines of the options above.
const char* WindowHelpText();

// Plays `options.scene` in a window until it is closed (or the frame count
// of a screenshot run is reached). With a screenshot or a frame count every
// frame lasts 1/fps s of game time, so the picture does not depend on the
// machine's speed; so does every frame of a recording, which runs as many
// as real time owes. A run with --script, --autopilot or --seconds plays
// itself as a headless run does (frames of 1/fps, the same store, adverts and
// end, --dump-store honoured), drawn and paced to real time, and exits with
// the headless run's code. No display, or none that draws: kExitBadInput
// with a line that says how to play without one. Returns the exit code.
int RunWindowed(const Options& options, const WindowOptions& window, std::FILE* out, std::FILE* err,
                const HeadlessHooks& hooks = {});

}  // namespace app
