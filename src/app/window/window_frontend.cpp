#include "app/window/window_frontend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <memory>
#include <thread>
#include <variant>

#include "app/game_builder.h"
#include "app/scripted_run.h"
#include "app/window/advert_card.h"
#include "app/window/window_platform.h"
#include "app/window/frame_stats.h"
#include "app/window/input_recorder.h"
#include "app/window/pause_panel.h"
#include "app/window/sdl_input.h"
#include "app/window/user_settings.h"
#include "engine/ads/ads.h"
#include "engine/anim/anim.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/audio/sdl/sdl_mixer_backend.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/services/platform_services.h"
#include "engine/services/service_settings.h"
#include "engine/platform/trace.h"
#include "engine/render/gl/renderer.h"
#include "engine/render/render.h"
#include "engine/store/store.h"
#include "engine/ui/ui.h"

namespace app {
namespace {

constexpr float kMaxFrameSeconds = 0.1f;
// While recording, at most this many game frames catch up with real time
// between two pictures.
constexpr int32_t kMaxFramesPerPicture = 4;
constexpr int32_t kDefaultScreenshotFrames = 30;
#ifndef __EMSCRIPTEN__
constexpr double kMaxFramesPerSecond = 144.0;
#endif

// The window and its GL context, released in the right order.
struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool sdlVideo = false;
    ~Window() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    }
    glm::vec2 Drawable() const {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        return glm::vec2(std::max(w, 1), std::max(h, 1));
    }
    glm::vec2 Size() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return glm::vec2(std::max(w, 1), std::max(h, 1));
    }
};

// How to play when no window can open.
constexpr const char* kPlayWithoutWindow =
    "; play without a window with --headless, or in a virtual display: xvfb-run -a shardhop";

constexpr int kDisplayAttempts = 5;
constexpr Uint32 kDisplayRetryMs = 200;

// SDL's stand-in drivers draw nowhere: a window on them shows nothing.
bool DrawsNowhere(const char* driver) {
    return driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
}

bool OpenWindow(Window& w, const WindowOptions& options, std::string& error) {
#ifndef __EMSCRIPTEN__
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool askedNowhere = asked && DrawsNowhere(asked);
    if (!asked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        error = std::string("there is no display to open a window on (DISPLAY is not set)") + kPlayWithoutWindow;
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

// The devices' side of the input stage: keys and pads reach the controls
// first in every frame, where a headless run's script lines come.
class DeviceInput : public engine::EngineSystem {
public:
    DeviceInput(engine::DeviceControls& controls, engine::InputState& input) : controls_(controls), input_(input) {}
    void Input() override { controls_.Apply(input_); }

private:
    engine::DeviceControls& controls_;
    engine::InputState& input_;
};

engine::ServiceSettings ReadServiceSettings(const std::string& assetDir, std::FILE* err) {
    std::string path = assetDir + "/services.json";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {};
    try {
        return engine::LoadServiceSettings(path);
    } catch (const engine::SettingsError& e) {
        std::fprintf(err, "shardhop: %s; using the default service settings\n", e.what());
        return {};
    }
}

// One run of the game in a window. RunWindowed reads as its frame: Input,
// Step, Draw, Present, Record. It is kept on the heap with its own copy of
// the options: the desktop calls the frame in a loop, the browser once per
// frame callback, long after the caller's stack is gone. A run that plays itself (a script, the
// autopilot, --seconds) steps frames of 1/fps as a headless run does, on the
// backends a headless run has but the sound device: the same frames, trace
// and exit code, drawn.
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
    FrameStats stats_;

    // This frame's timing and picture.
    double ticks_ = 1.0;
    Uint64 last_ = 0, frameStart_ = 0, stepStart_ = 0, renderStart_ = 0, renderEnd_ = 0;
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

int WindowedPlay::CheckCommandLine() {
    fixedFrames_ = wo_.screenshotPath || wo_.frames;
    frameLimit_ = wo_.frames.value_or(wo_.screenshotPath ? kDefaultScreenshotFrames : 0);
    if (ScriptedRun::Wanted(o_)) {
        if (o_.recordPath) {
            std::fprintf(err_, "shardhop: --record writes what a player does; a --script, --autopilot or --seconds "
                               "run plays itself\n");
            return kExitBadInput;
        }
        // As headless: the store given, or one in memory (a script never
        // plays on the player's own save).
        storePath_ = o_.storePath;
    } else if (o_.storePath) {
        storePath_ = o_.storePath;
    } else {
        std::string why;
        storePath_ = DefaultStorePath(why);
        if (storePath_->empty()) {
            std::fprintf(err_, "shardhop: no folder to keep progress in (%s); run with --store FILE\n", why.c_str());
            return kExitBadInput;
        }
    }

    // --- no output may land on a file the run reads or writes otherwise, and
    // a recording is refused before anything opens
    RunFiles files = CommandLineFiles(o_);
    if (!o_.storePath && storePath_) files.Add(RunFile::Kind::Store, "the progress store", *storePath_);
    if (storePath_) files.Add(RunFile::Kind::Input, "the settings file", SettingsFile::BesideStore(*storePath_));
    files.Add(RunFile::Kind::Output, "--screenshot", wo_.screenshotPath);
    files.Add(RunFile::Kind::Output, "--frame-log", wo_.frameLogPath);
    files.Add(RunFile::Kind::Output, "--record", o_.recordPath);
    if (std::string clash = files.Clash(); !clash.empty()) {
        std::fprintf(err_, "shardhop: %s\n", clash.c_str());
        return kExitBadInput;
    }
    // The script and the route are read before any window opens.
    if (ScriptedRun::Wanted(o_)) {
        scripted_.emplace();
        if (int code = scripted_->Read(o_, err_); code != kExitDone) return code;
    }
    std::string error;
    if (o_.recordPath) {
        if (wo_.adverts == kAdvertsSimulated) {
            std::fprintf(err_, "shardhop: --record plays without the stand-in adverts (its replay has none); "
                               "leave out --ads simulated\n");
            return kExitBadInput;
        }
        if (!recorder_.Open(*o_.recordPath, error)) {
            std::fprintf(err_, "shardhop: %s\n", error.c_str());
            return kExitBadInput;
        }
    }
    return kExitDone;
}

int WindowedPlay::Open() {
    if (int code = CheckCommandLine(); code != kExitDone) return code;
    std::string error;
    if (!OpenWindow(window_, wo_, error)) {
        std::fprintf(err_, "shardhop: %s\n", error.c_str());
        return kExitBadInput;
    }
    // Frames of fixed length run as fast as they draw; a scripted run paces
    // itself (Present), play follows the display.
    SDL_GL_SetSwapInterval(fixedFrames_ || Scripted() ? 0 : 1);

    renderer_ = std::make_unique<engine::Renderer>(o_.assetDir);
    std::vector<std::string> warnings;
    if (!renderer_->Init(error, warnings)) {
        std::fprintf(err_, "shardhop: %s\n", error.c_str());
        return kExitInternal;
    }
    for (const std::string& w : warnings) std::fprintf(err_, "shardhop: %s\n", w.c_str());

    if (storePath_) {
        settingsFile_ = std::make_unique<SettingsFile>(SettingsFile::BesideStore(*storePath_));
        std::string settingsError;
        settings_ = settingsFile_->Load(settingsError);
        if (!settingsError.empty()) std::fprintf(err_, "shardhop: %s\n", settingsError.c_str());
    }
    renderer_->SetSettings(
        {wo_.shadows.value_or(settings_.shadows), wo_.multisampling.value_or(settings_.multisampling)});
    if (int code = OpenGame(); code != kExitDone) return code;

    if (wo_.frameLogPath && !frameLog_.Open(*wo_.frameLogPath, error)) {
        std::fprintf(err_, "shardhop: %s\n", error.c_str());
        return kExitBadInput;
    }
    ticks_ = static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = SDL_GetPerformanceCounter();
    return kExitDone;
}

int WindowedPlay::OpenGame() {
    game_ = std::make_unique<GameBuilder>(o_, out_, err_, hooks_);
    GameBuilder& game = *game_;
    engine::Runtime& runtime = game.Runtime();
    GameBackends backends;
    if (Scripted() && scripted_->Attach(runtime, backends, err_) != kExitDone) return kExitBadInput;
    if (!game.OpenTrace()) return kExitBadInput;
    renderer_->SetLog(&runtime.Log());
    // The game's own save is mended when damaged; a file named with --store
    // is the player's, refused as a headless run refuses it.
    std::unique_ptr<engine::KeyValueStore> store =
        game.OpenStore(storePath_, o_.storePath || Scripted() ? engine::StoreFile::Given : engine::StoreFile::OwnSave);
    if (!store) return kExitBadInput;
    auto sound = std::make_unique<engine::SdlMixerBackend>();
    if (!sound->Ok()) std::fprintf(err_, "shardhop: no sound (%s)\n", sound->Error().c_str());
    if (Scripted()) {
        // A headless run's backends (the scripted advert network the script
        // drives, links recorded), heard.
        GameBackends headless = HeadlessBackends(game, std::move(store));
        headless.audio = std::move(sound);
        headless.input = std::move(backends.input);
        backends = std::move(headless);
    } else {
        backends.store = std::move(store);
        backends.audio = std::move(sound);
        engine::ServiceSettings services = ReadServiceSettings(o_.assetDir, err_);
        // A replay runs with no advert ready, so a recorded run shows none.
        services.simulatedAds.off = o_.recordPath || wo_.adverts.value_or(settings_.adverts) == kAdvertsNone;
        auto network = std::make_unique<engine::SimulatedAdNetwork>(runtime, services.ads, services.simulatedAds);
        ads_ = network.get();
        backends.adverts = std::move(network);
        backends.openLink = engine::PlatformServices::SdlOpenUrl;
        backends.applicationId = services.applicationId;
        backends.input.emplace_back("devices", std::make_unique<DeviceInput>(controls_, game.Input()));
    }
    game.Build(std::move(backends));
    // This frontend draws every frame and shows the stage figures.
    game.Render().SetDrawn(true);
    runtime.SetTimingAnimation(true);
    game.Audio().SetSoundVolume(settings_.soundVolume);
    game.Audio().SetMusicVolume(settings_.musicVolume);
    devices_ = std::make_unique<SdlInput>(game.Input(), controls_);

    std::string error;
    // The store as play opened it, before the first scene reads it.
    if (o_.recordPath && !recorder_.Begin({o_.scene, o_.fps, o_.seed}, game.Store(), runtime, game.GetUi(),
                                          game.Input(), error)) {
        std::fprintf(err_, "shardhop: %s\n", error.c_str());
        return kExitBadInput;
    }
    if (Scripted()) scripted_->BeforeLoad();
    if (!game.HasScene(o_.scene)) return kExitAssetError;
    return game.LoadScene(o_.scene);
}

void WindowedPlay::SetPaused(bool paused) {
    if (paused == pause_.IsOpen()) return;
    if (paused) {
        pause_.Open();
        devices_->ReleaseAll();
    } else {
        pause_.Close();
    }
}

bool WindowedPlay::PanelsTake(const SDL_Event& e, const engine::ScreenRect& screen) {
    const bool toggle = (e.type == SDL_KEYDOWN && !e.key.repeat &&
                         (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_P)) ||
                        (e.type == SDL_CONTROLLERBUTTONDOWN && e.cbutton.button == SDL_CONTROLLER_BUTTON_START);
    glm::vec2 at;
    if (ads_ && ads_->IsShowing()) {
        AdvertCard::Layout card = AdvertCard::LayoutFor(screen.size, *ads_);
        if (SdlInput::PressPosition(e, drawable_, size_, at) && card.closeShown && card.close.Contains(at - screen.min))
            ads_->Close();
        return true;
    }
    if (toggle) {
        SetPaused(!pause_.IsOpen());
        return true;
    }
    if (!pause_.IsOpen()) return false;
    if (!SdlInput::PressPosition(e, drawable_, size_, at)) return true;
    switch (pause_.Press(at - screen.min, screen.size, settings_)) {
        case PausePanel::Action::Resume:
            SetPaused(false);
            break;
        case PausePanel::Action::Home:
            SetPaused(false);
            recorder_.Stop("the pause panel's Home loads \"Start\" between two frames, which a script "
                           "cannot replay; play goes on unrecorded");
            // Loaded before the next frame; a scene that fails to load shows
            // in that frame's step.
            homeRequested_ = true;
            break;
        case PausePanel::Action::VolumeChanged:
            game_->Audio().SetSoundVolume(settings_.soundVolume);
            game_->Audio().SetMusicVolume(settings_.musicVolume);
            if (settingsFile_) settingsFile_->Save(settings_);
            break;
        case PausePanel::Action::None:
            break;
    }
    return true;
}

void WindowedPlay::Input() {
    frameStart_ = SDL_GetPerformanceCounter();
    drawable_ = window_.Drawable();
    size_ = window_.Size();
    // The game's screen: the whole window, or a landscape band across an
    // upright one. Panels are laid out in it; presses are moved into it.
    screen_ = engine::Ui::ScreenIn(drawable_);
    if (wo_.beforeEvents) wo_.beforeEvents(frames_);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) running_ = false;
        if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F3) {
            showStats_ = !showStats_;
            continue;
        }
        // A run that plays itself takes nothing from the devices.
        if (Scripted()) continue;
        // A screenshot run must not stop because a virtual display hands
        // focus around. A hidden browser tab pauses too.
        const bool lostFocus = (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                                              e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                                                              e.window.event == SDL_WINDOWEVENT_HIDDEN)) ||
                               e.type == SDL_APP_WILLENTERBACKGROUND;
        if (lostFocus && !fixedFrames_ && FocusReallyLost()) SetPaused(true);
        if (PanelsTake(e, screen_)) continue;
        devices_->Handle(e, drawable_, size_);
    }
    // A scripted run ends where its headless twin ends.
    if (Scripted() && scripted_->Over(game_->Runtime())) running_ = false;
}

int WindowedPlay::Step() {
    GameBuilder& game = *game_;
    if (homeRequested_) {
        homeRequested_ = false;
        if (int code = game.LoadScene("Start"); code != kExitDone) return code;
    }
    // --- game time: stopped while paused or while an advert shows
    stepStart_ = SDL_GetPerformanceCounter();
    const float seconds = static_cast<float>(static_cast<double>(stepStart_ - last_) / ticks_);
    last_ = stepStart_;
    halted_ = pause_.IsOpen() || (ads_ && ads_->IsShowing());
    if (halted_ != wasHalted_) game.Audio().SetPaused(halted_);
    // Presses that the advert card or the panel swallow must not leave a
    // finger on the joystick.
    if (halted_ && !wasHalted_) devices_->ReleaseAll();
    wasHalted_ = halted_;
    const float fixedFrame = 1.0f / static_cast<float>(o_.fps);
    if (halted_) {
        owed_ = 0.0;
    } else {
        game.GetUi().SetScreenRect(screen_);
        if (fixedFrames_ || Scripted()) {
            if (int code = game.Frame(fixedFrame); code != kExitDone) return code;
        } else if (recorder_.Recording()) {
            owed_ += std::clamp(seconds, 0.0f, kMaxFrameSeconds);
            for (int32_t n = 0; owed_ >= fixedFrame && n < kMaxFramesPerPicture; ++n) {
                owed_ -= fixedFrame;
                if (int code = game.Frame(fixedFrame); code != kExitDone) return code;
            }
            owed_ = std::min(owed_, static_cast<double>(fixedFrame));
        } else {
            if (int code = game.Frame(std::clamp(seconds, 0.0f, kMaxFrameSeconds)); code != kExitDone) return code;
        }
    }
    // A store file named with --store that stops taking writes ends play,
    // as a headless run ends (the game's own save plays on from memory).
    if (o_.storePath && !game.Store().AllSaved()) {
        std::fprintf(err_, "shardhop: the store %s; play stops\n", game.Store().UnsavedReport().c_str());
        return kExitBadInput;
    }
    // A scene's pause button (PauseRequest) opens the panel after its frame;
    // a run that plays itself goes on, as it does headless.
    if (game.GetUi().TakePauseRequest() && !Scripted()) SetPaused(true);
    return kExitDone;
}

void WindowedPlay::Draw() {
    engine::Renderer& renderer = *renderer_;
    renderStart_ = SDL_GetPerformanceCounter();
    renderer.DrawFrame(game_->Render(), &game_->GetUi(), game_->Runtime().StepAlpha(), glm::ivec2(drawable_), screen_);
    renderer.BeginOverlay();
    if (ads_ && ads_->IsShowing()) AdvertCard::Draw(renderer, AdvertCard::LayoutFor(screen_.size, *ads_));
    pause_.Draw(renderer, screen_.size, settings_);
    if (showStats_) {
        const float k = screen_.size.y / 720.0f;
        const engine::ScreenRect box{{screen_.size.x * 0.5f - 260 * k, 120 * k}, glm::vec2(520, 150) * k};
        renderer.OverlayRect(box, {0.05f, 0.05f, 0.1f, 0.72f}, 14 * k);
        renderer.OverlayText(FrameOverlayText(stats_), {box.min + glm::vec2(16, 10) * k, box.size - glm::vec2(32, 20) * k},
                             26 * k, {1, 1, 1, 1}, "Left");
    }
    renderer.EndOverlay();
    renderer.EndFrame();
}

int WindowedPlay::Present() {
    ++frames_;
    if (frameLimit_ > 0 && frames_ >= frameLimit_) {
        if (wo_.screenshotPath) {
            std::string error;
            if (!renderer_->Screenshot(*wo_.screenshotPath, error)) {
                std::fprintf(err_, "shardhop: %s\n", error.c_str());
                return kExitBadInput;
            }
            const glm::ivec2 pixels(drawable_);
            std::fprintf(out_, "screenshot: %s (%dx%d, frame %d, %zu meshes)\n", wo_.screenshotPath->c_str(), pixels.x,
                         pixels.y, frames_, renderer_->DrawnMeshes());
        }
        running_ = false;
    }
    SDL_GL_SwapWindow(window_.window);
    renderEnd_ = SDL_GetPerformanceCounter();
    if (fixedFrames_) return kExitDone;
    // A scripted run shows its frames in real time; without vertical sync
    // (or while minimised) play would spin the processor, so it keeps at
    // most kMaxFramesPerSecond. The browser paces its frame callbacks itself.
#ifndef __EMSCRIPTEN__
    const double least = Scripted() ? 1.0 / static_cast<double>(o_.fps) : 1.0 / kMaxFramesPerSecond;
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - stepStart_) / ticks_;
    if (spent < least) SDL_Delay(static_cast<Uint32>((least - spent) * 1000.0));
#endif
    return kExitDone;
}

void WindowedPlay::Record() {
    const Uint64 frameEnd = SDL_GetPerformanceCounter();
    const engine::FrameTimings& t = game_->Runtime().Timings();
    const bool ran = !halted_;
    const auto ms = [&](Uint64 from, Uint64 to) { return static_cast<double>(to - from) / ticks_ * 1000.0; };
    stats_.frame = frames_;
    stats_.frameMs = ms(frameStart_, frameEnd);
    stats_.input = ms(frameStart_, stepStart_) + (ran ? t.input * 1000.0 : 0.0);
    stats_.logic = ran ? t.logic * 1000.0 : 0.0;
    stats_.physics = ran ? t.physics * 1000.0 : 0.0;
    stats_.animation = ran ? t.animation * 1000.0 : 0.0;
    stats_.rendering = ms(renderStart_, renderEnd_);
    stats_.drawCalls = renderer_->DrawCalls();
    stats_.entities = game_->Runtime().GetScene().EntityCount();
    frameLog_.Write(stats_);
}

int WindowedPlay::End(int code) {
    const bool recorded = recorder_.Finish();
    if (code == kExitDone && Scripted()) code = scripted_->Result(err_);
    code = FinishRun(*game_, o_, code, out_, err_);
    if (settingsFile_) settingsFile_->Flush();
    std::string error;
    if (!frameLog_.Close(error)) {
        std::fprintf(err_, "shardhop: %s\n", error.c_str());
        return code == kExitDone ? kExitBadInput : code;
    }
    return code == kExitDone && !recorded ? kExitBadInput : code;
}

}  // namespace

int RunWindowed(const Options& o, const WindowOptions& wo, std::FILE* out, std::FILE* err,
                const HeadlessHooks& hooks) {
    auto play = std::make_shared<WindowedPlay>(o, wo, out, err, hooks);
    if (int code = play->Open(); code != kExitDone) return code;
    return RunFrames([play]() -> std::optional<int> {
        play->Input();
        if (!play->Running()) return play->End(kExitDone);
        if (int code = play->Step(); code != kExitDone) return play->End(code);
        play->Draw();
        if (int code = play->Present(); code != kExitDone) return play->End(code);
        play->Record();
        if (!play->Running()) return play->End(kExitDone);
        return std::nullopt;
    });
}

}  // namespace app
