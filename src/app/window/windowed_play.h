// One run of the game in a window: what it opened (the window, the renderer,
// the settings, the game and its backends) and the state its frames carry.
// The run opens in windowed_play.cpp; its frame's steps are in
// windowed_play_frame.cpp.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "app/game_builder.h"
#include "app/options.h"
#include "app/runner.h"
#include "app/scripted_run.h"
#include "app/window/frame_stats.h"
#include "app/window/gl_window.h"
#include "app/window/input_recorder.h"
#include "app/window/pause_panel.h"
#include "app/window/sdl_input.h"
#include "app/window/user_settings.h"
#include "app/window/window_frontend.h"
#include "engine/ads/ads.h"
#include "engine/input/input.h"
#include "engine/render/gl/renderer.h"
#include "engine/ui/ui.h"

namespace app {

// One run of the game in a window. RunWindowed reads as its frame: Input,
// Step, Draw, Present, Record. It is kept on the heap with its own copy of
// the options: the desktop calls the frame in a loop, the browser once per
// frame callback, long after the caller's stack is gone. A run that plays
// itself (a script, the autopilot, --seconds) steps frames of 1/fps as a
// headless run does, on the backends a headless run has but the sound
// device: the same frames, trace and exit code, drawn.
class WindowedPlay {
public:
    WindowedPlay(const Options& o, const WindowOptions& wo, std::FILE* out, std::FILE* err, const HeadlessHooks& hooks)
        : o_(o), wo_(wo), out_(out), err_(err), hooks_(hooks), recorder_(out, err) {}
    ~WindowedPlay() {
        // The recording ends while the game still exists, however the run ends.
        recorder_.Finish();
    }
    WindowedPlay(const WindowedPlay&) = delete;
    WindowedPlay& operator=(const WindowedPlay&) = delete;

    // Checks the command line, opens the window and the game and loads the
    // first scene: kExitDone, or the code of what failed (printed).
    int Open();
    bool Running() const { return running_; }
    // The devices' events: the pause panel, the advert card, the controls.
    void Input();
    // One frame of game time (none while paused or while an advert shows).
    int Step();
    // The scene, the UI and the window's own panels.
    void Draw();
    // The screenshot, the swap and the frame's pacing.
    int Present();
    // The frame's figures: the F3 overlay (next frame) and --frame-log.
    void Record();
    // Flushes every output: `code`, or the code of an output that was lost.
    int End(int code);
    // What the renderer and the game hold, for --memory and F3.
    std::vector<engine::MemoryPart> MemoryParts() const;

private:
    int CheckCommandLine();
    int OpenGame();
    void SetPaused(bool paused);
    // False when the event was the pause panel's or the advert card's.
    bool PanelsTake(const SDL_Event& e, const engine::ScreenRect& screen);
    bool Scripted() const { return scripted_.has_value(); }

    const Options o_;
    const WindowOptions wo_;
    std::FILE* out_;
    std::FILE* err_;
    const HeadlessHooks hooks_;
    bool fixedFrames_ = false;
    int32_t frameLimit_ = 0;
    std::optional<std::string> storePath_;  // none: a scripted run's store in memory
    // Outlives the game, which owns its script player.
    std::optional<ScriptedRun> scripted_;
    InputRecorder recorder_;
    Window window_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<SettingsFile> settingsFile_;
    UserSettings settings_;
    engine::DeviceControls controls_;
    std::unique_ptr<GameBuilder> game_;
    engine::SimulatedAdNetwork* ads_ = nullptr;  // play's adverts; none in a scripted run
    std::unique_ptr<SdlInput> devices_;
    PausePanel pause_;
    FrameLog frameLog_;
    bool showStats_ = false;
    // The scene and quality rung after which freed memory was last returned.
    uint64_t trimmedScenes_ = 0;
    int trimmedRung_ = 0;
    FrameStats stats_;

    // This frame's timing and picture.
    double ticks_ = 1.0;
    Uint64 last_ = 0, frameStart_ = 0, stepStart_ = 0, renderStart_ = 0, renderEnd_ = 0, workEnd_ = 0;
    glm::vec2 drawable_{1.0f}, size_{1.0f};
    engine::ScreenRect screen_;
    int32_t frames_ = 0;
    bool running_ = true;
    bool halted_ = false, wasHalted_ = false;
    bool homeRequested_ = false;  // the pause panel's Home, loaded before the next frame
    // Game time owed to real time while recording: the game then runs on
    // frames of exactly 1 / fps, as a replay does.
    double owed_ = 0.0;
};

}  // namespace app
