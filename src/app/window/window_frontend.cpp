#include "app/window/window_frontend.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <variant>

#include "app/game_builder.h"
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
#include "game/battle/battle_autopilot.h"
#include "game/level/autopilot.h"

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

bool ParseInt(const std::string& s, int32_t& out) {
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && ptr == s.data() + s.size();
}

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

bool OpenWindow(Window& w, const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    w.sdlVideo = true;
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
        error = std::string("cannot create an OpenGL 3.3 or ES 3.0 context: ") + SDL_GetError();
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

}  // namespace

bool TakeWindowOptions(std::vector<std::string>& args, WindowOptions& window, std::string& error) {
    std::vector<std::string> rest;
    std::set<std::string> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a != "--screenshot" && a != "--frames" && a != "--window" && a != "--ads" &&
            a != "--frame-log" && a != "--shadows" && a != "--msaa") {
            rest.push_back(a);
            continue;
        }
        if (!seen.insert(a).second) {
            error = a + " is given twice";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        const std::string& v = args[++i];
        if (a == "--screenshot") {
            if (v.empty()) {
                error = "--screenshot needs a file path";
                return false;
            }
            window.screenshotPath = v;
        } else if (a == "--frames") {
            int32_t n = 0;
            if (!ParseInt(v, n) || n < 1) {
                error = "--frames \"" + v + "\" is not a whole number 1 or more";
                return false;
            }
            window.frames = n;
        } else if (a == "--ads") {
            if (v != kAdvertsSimulated && v != kAdvertsNone) {
                error = "--ads \"" + v + "\" is not simulated or none";
                return false;
            }
            window.adverts = v;
        } else if (a == "--frame-log") {
            if (v.empty()) {
                error = "--frame-log needs a file path";
                return false;
            }
            window.frameLogPath = v;
        } else if (a == "--shadows") {
            if (v != "on" && v != "off") {
                error = "--shadows \"" + v + "\" is not on or off";
                return false;
            }
            window.shadows = v == "on";
        } else if (a == "--msaa") {
            int32_t n = 0;
            if (!ParseInt(v, n) || n < 0 || n > kMaxMultisampling) {
                error = "--msaa \"" + v + "\" is not a whole number from 0 to " + std::to_string(kMaxMultisampling);
                return false;
            }
            window.multisampling = n;
        } else {
            size_t x = v.find('x');
            int32_t w = 0, h = 0;
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 64 ||
                h < 64 || w > 16384 || h > 16384) {
                error = "--window \"" + v + "\" is not WIDTHxHEIGHT (64 to 16384 each)";
                return false;
            }
            window.width = w;
            window.height = h;
        }
    }
    args = std::move(rest);
    return true;
}

const char* WindowHelpText() {
    return R"(
Window options (play only):
  --screenshot FILE write the picture of the last frame to FILE (PNG) and exit
  --frames N        exit after N frames (with --screenshot, default 30); each
                    frame then lasts 1/fps s of game time (--fps, default 60)
  --window WxH      the window's size (default 1280x720)
  --ads simulated|none
                    show the game's stand-in adverts, or none (also the
                    "adverts" key of settings.json)
  --frame-log FILE  write each frame's figures (milliseconds of input, logic,
                    physics, animation and rendering; draw calls; entities)
                    as tab-separated lines
  --shadows on|off  the sun's shadow map, or round blobs under the
                    characters (also the "shadows" key of settings.json)
  --msaa N          samples per pixel for smooth edges, 0 for none (default
                    4; also the "multisampling" key of settings.json)
In play: WASD or the arrows steer, space jumps, Q/E turn the camera,
Escape or the pad's start button pauses; F3 shows the frame figures.
)";
}

namespace {

// One windowed run from its window to its last frame, kept on the heap: the
// desktop calls Frame() in a loop, the browser once per frame callback, long
// after the caller's stack is gone (so it keeps its own copy of the options).
class WindowedPlay {
public:
    WindowedPlay(const Options& o, const WindowOptions& wo, std::FILE* out, std::FILE* err, const HeadlessHooks& hooks)
        : o_(o), wo_(wo), out_(out), err_(err), hooks_(hooks), recorder_(out, err) {}
    // The recording ends while the game still exists, however the run ends.
    ~WindowedPlay() { recorder_.Finish(); }
    WindowedPlay(const WindowedPlay&) = delete;
    WindowedPlay& operator=(const WindowedPlay&) = delete;

    // Opens the window and the game on its first scene: nullopt when play
    // can begin, otherwise the exit code.
    std::optional<int> Open();
    // One frame: nullopt while play goes on; kExitDone when it ended as it
    // should (then Finish() gives the exit code), another code on an error.
    std::optional<int> Frame();
    // After the last frame: the recording, the trace and the settings
    // written out; the exit code.
    int Finish();

private:
    void SetPaused(bool paused);

    const Options o_;
    const WindowOptions wo_;
    std::FILE* out_;
    std::FILE* err_;
    const HeadlessHooks hooks_;
    bool fixedFrames_ = false;
    int32_t frameLimit_ = 0;
    std::string storePath_;
    InputRecorder recorder_;
    Window window_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<SettingsFile> settingsFile_;
    UserSettings settings_;
    engine::DeviceControls controls_;
    std::unique_ptr<GameBuilder> game_;
    engine::SimulatedAdNetwork* ads_ = nullptr;
    std::unique_ptr<SdlInput> devices_;
    PausePanel pause_;
    FrameLog frameLog_;
    bool showStats_ = false;
    FrameStats stats_;
    Uint64 last_ = 0;
    double ticks_ = 1.0;
    int32_t frames_ = 0;
    bool wasHalted_ = false;
    // Game time owed to real time while recording or flying the autopilot:
    // the game then runs on frames of exactly 1 / fps, as a replay (or a
    // headless run of the route) does.
    float fixedFrame_ = 1.0f / 60.0f;
    double owed_ = 0.0;
};

void WindowedPlay::SetPaused(bool paused) {
    if (paused == pause_.IsOpen()) return;
    if (paused) {
        pause_.Open();
        devices_->ReleaseAll();
    } else {
        pause_.Close();
    }
}

std::optional<int> WindowedPlay::Open() {
    const Options& o = o_;
    const WindowOptions& wo = wo_;
    std::FILE* out = out_;
    std::FILE* err = err_;
    fixedFrames_ = wo.screenshotPath || wo.frames;
    frameLimit_ = wo.frames.value_or(wo.screenshotPath ? kDefaultScreenshotFrames : 0);
    fixedFrame_ = 1.0f / static_cast<float>(o.fps);

    if (o.storePath) {
        storePath_ = *o.storePath;
    } else {
        std::string why;
        storePath_ = DefaultStorePath(why);
        if (storePath_.empty()) {
            std::fprintf(err, "shardhop: no folder to keep progress in (%s); run with --store FILE\n", why.c_str());
            return kExitBadInput;
        }
    }

    // --- no output may land on a file the run reads or writes otherwise, and
    // a recording is refused before anything opens
    RunFiles files = CommandLineFiles(o);
    if (!o.storePath) files.Add(RunFile::Kind::Store, "the progress store", storePath_);
    files.Add(RunFile::Kind::Input, "the settings file", SettingsFile::BesideStore(storePath_));
    files.Add(RunFile::Kind::Output, "--screenshot", wo.screenshotPath);
    files.Add(RunFile::Kind::Output, "--frame-log", wo.frameLogPath);
    files.Add(RunFile::Kind::Output, "--record", o.recordPath);
    if (std::string clash = files.Clash(); !clash.empty()) {
        std::fprintf(err, "shardhop: %s\n", clash.c_str());
        return kExitBadInput;
    }
    std::string error;
    if (o.recordPath) {
        if (wo.adverts == kAdvertsSimulated) {
            std::fprintf(err, "shardhop: --record plays without the stand-in adverts (its replay has none); "
                              "leave out --ads simulated\n");
            return kExitBadInput;
        }
        if (!recorder_.Open(*o.recordPath, error)) {
            std::fprintf(err, "shardhop: %s\n", error.c_str());
            return kExitBadInput;
        }
    }

    if (!OpenWindow(window_, wo, error)) {
        std::fprintf(err, "shardhop: %s\n", error.c_str());
        return kExitInternal;
    }
    SDL_GL_SetSwapInterval(fixedFrames_ ? 0 : 1);

    renderer_ = std::make_unique<engine::Renderer>(o.assetDir);
    engine::Renderer& renderer = *renderer_;
    std::vector<std::string> warnings;
    if (!renderer.Init(error, warnings)) {
        std::fprintf(err, "shardhop: %s\n", error.c_str());
        return kExitInternal;
    }
    for (const std::string& w : warnings) std::fprintf(err, "shardhop: %s\n", w.c_str());

    settingsFile_ = std::make_unique<SettingsFile>(SettingsFile::BesideStore(storePath_));
    std::string settingsError;
    settings_ = settingsFile_->Load(settingsError);
    if (!settingsError.empty()) std::fprintf(err, "shardhop: %s\n", settingsError.c_str());
    renderer.SetSettings({wo.shadows.value_or(settings_.shadows), wo.multisampling.value_or(settings_.multisampling)});

    // --- the game, assembled on the play backends
    game_ = std::make_unique<GameBuilder>(o, out, err, hooks_);
    GameBuilder& game = *game_;
    engine::Runtime& runtime = game.Runtime();
    if (!game.OpenTrace()) return kExitBadInput;
    renderer.SetLog(&runtime.Log());
    GameBackends backends;
    // The game's own save is mended when damaged; a file named with --store
    // is the player's, refused as a headless run refuses it.
    backends.store = game.OpenStore(storePath_, o.storePath ? engine::StoreFile::Given : engine::StoreFile::OwnSave);
    if (!backends.store) return kExitBadInput;
    auto sound = std::make_unique<engine::SdlMixerBackend>();
    if (!sound->Ok()) std::fprintf(err, "shardhop: no sound (%s)\n", sound->Error().c_str());
    backends.audio = std::move(sound);
    engine::ServiceSettings services = ReadServiceSettings(o.assetDir, err);
    // A replay runs with no advert ready, so a recorded run shows none.
    services.simulatedAds.off = o.recordPath || wo.adverts.value_or(settings_.adverts) == kAdvertsNone;
    auto network = std::make_unique<engine::SimulatedAdNetwork>(runtime, services.ads, services.simulatedAds);
    ads_ = network.get();
    backends.adverts = std::move(network);
    backends.openLink = engine::PlatformServices::SdlOpenUrl;
    backends.applicationId = services.applicationId;
    backends.input.emplace_back("devices", std::make_unique<DeviceInput>(controls_, game.Input()));
    // --autopilot: the pilot steers after the devices, as it does after a
    // headless run's script.
    if (o.autopilot) {
        if (FliesBattleAutopilot(o)) {
            backends.input.emplace_back("autopilot", std::make_unique<game::BattleAutopilot>(runtime));
        } else {
            game::Route route;
            if (!ReadAutopilotRoute(o, err, route)) return kExitBadInput;
            backends.input.emplace_back("autopilot", std::make_unique<game::Autopilot>(runtime, std::move(route)));
        }
    }
    game.Build(std::move(backends));
    // This frontend draws every frame and shows the stage figures.
    game.Render().SetDrawn(true);
    runtime.SetTimingAnimation(true);
    engine::AudioSystem& audio = game.Audio();
    audio.SetSoundVolume(settings_.soundVolume);
    audio.SetMusicVolume(settings_.musicVolume);

    devices_ = std::make_unique<SdlInput>(game.Input(), controls_);

    // The store as play opened it, before the first scene reads it.
    if (o.recordPath && !recorder_.Begin({o.scene, o.fps, o.seed}, game.Store(), runtime, game.GetUi(),
                                         game.Input(), error)) {
        std::fprintf(err, "shardhop: %s\n", error.c_str());
        return kExitBadInput;
    }

    if (!game.HasScene(o.scene)) return kExitAssetError;
    if (int code = game.LoadScene(o.scene); code != kExitDone) return code;

    if (wo.frameLogPath && !frameLog_.Open(*wo.frameLogPath, error)) {
        std::fprintf(err, "shardhop: %s\n", error.c_str());
        return kExitBadInput;
    }
    last_ = SDL_GetPerformanceCounter();
    ticks_ = static_cast<double>(SDL_GetPerformanceFrequency());
    return std::nullopt;
}

std::optional<int> WindowedPlay::Frame() {
    std::FILE* out = out_;
    std::FILE* err = err_;
    const WindowOptions& wo = wo_;
    GameBuilder& game = *game_;
    engine::Runtime& runtime = game.Runtime();
    engine::Renderer& renderer = *renderer_;
    engine::SimulatedAdNetwork& ads = *ads_;
    engine::AudioSystem& audio = game.Audio();
    std::string error;
    bool running = true;

    const Uint64 frameStart = SDL_GetPerformanceCounter();
    glm::vec2 drawable = window_.Drawable(), size = window_.Size();
    // The game's screen: the whole window, or a landscape band across an
    // upright one. Panels are laid out in it; presses are moved into it.
    const engine::ScreenRect screen = engine::Ui::ScreenIn(drawable);
    if (wo.beforeEvents) wo.beforeEvents(frames_);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) running = false;
        if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F3) {
            showStats_ = !showStats_;
            continue;
        }
        // A screenshot run must not stop because a virtual display hands
        // focus around. A hidden browser tab pauses too.
        bool lostFocus = (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                                        e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                                                        e.window.event == SDL_WINDOWEVENT_HIDDEN)) ||
                         e.type == SDL_APP_WILLENTERBACKGROUND;
        if (lostFocus && !fixedFrames_ && FocusReallyLost()) SetPaused(true);
        bool toggle = (e.type == SDL_KEYDOWN && !e.key.repeat &&
                       (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_P)) ||
                      (e.type == SDL_CONTROLLERBUTTONDOWN && e.cbutton.button == SDL_CONTROLLER_BUTTON_START);
        if (ads.IsShowing()) {
            glm::vec2 at;
            AdvertCard::Layout card = AdvertCard::LayoutFor(screen.size, ads);
            if (SdlInput::PressPosition(e, drawable, size, at) && card.closeShown &&
                card.close.Contains(at - screen.min))
                ads.Close();
            continue;
        }
        if (toggle) {
            SetPaused(!pause_.IsOpen());
            continue;
        }
        if (pause_.IsOpen()) {
            glm::vec2 at;
            if (!SdlInput::PressPosition(e, drawable, size, at)) continue;
            switch (pause_.Press(at - screen.min, screen.size, settings_)) {
                case PausePanel::Action::Resume:
                    SetPaused(false);
                    break;
                case PausePanel::Action::Home:
                    SetPaused(false);
                    recorder_.Stop("the pause panel's Home loads \"Start\" between two frames, which a script "
                                   "cannot replay; play goes on unrecorded");
                    if (int code = game.LoadScene("Start"); code != kExitDone) return code;
                    break;
                case PausePanel::Action::VolumeChanged:
                    audio.SetSoundVolume(settings_.soundVolume);
                    audio.SetMusicVolume(settings_.musicVolume);
                    settingsFile_->Save(settings_);
                    break;
                case PausePanel::Action::None:
                    break;
            }
            continue;
        }
        devices_->Handle(e, drawable, size);
    }
    if (!running) return kExitDone;

    // --- game time: stopped while paused or while an advert shows
    Uint64 now = SDL_GetPerformanceCounter();
    float seconds = static_cast<float>(static_cast<double>(now - last_) / ticks_);
    last_ = now;
    bool halted = pause_.IsOpen() || ads.IsShowing();
    if (halted != wasHalted_) audio.SetPaused(halted);
    // Presses that the advert card or the panel swallow must not leave a
    // finger on the joystick.
    if (halted && !wasHalted_) devices_->ReleaseAll();
    wasHalted_ = halted;
    if (!halted) {
        game.GetUi().SetScreenRect(screen);
        if (fixedFrames_) {
            if (int code = game.Frame(fixedFrame_); code != kExitDone) return code;
        } else if (recorder_.Recording() || o_.autopilot) {
            owed_ += std::clamp(seconds, 0.0f, kMaxFrameSeconds);
            for (int32_t n = 0; owed_ >= fixedFrame_ && n < kMaxFramesPerPicture; ++n) {
                owed_ -= fixedFrame_;
                if (int code = game.Frame(fixedFrame_); code != kExitDone) return code;
            }
            owed_ = std::min(owed_, static_cast<double>(fixedFrame_));
        } else {
            float dt = std::clamp(seconds, 0.0f, kMaxFrameSeconds);
            if (int code = game.Frame(dt); code != kExitDone) return code;
        }
    } else {
        owed_ = 0.0;
    }
    // A store file named with --store that stops taking writes ends play,
    // as a headless run ends (the game's own save plays on from memory).
    if (o_.storePath && !game.Store().AllSaved()) {
        std::fprintf(err, "shardhop: the store %s; play stops\n", game.Store().UnsavedReport().c_str());
        return kExitBadInput;
    }

    // A scene's pause button (PauseRequest) opens the panel after its frame.
    if (game.GetUi().TakePauseRequest()) SetPaused(true);

    // --- the picture
    glm::ivec2 pixels(drawable);
    const Uint64 renderStart = SDL_GetPerformanceCounter();
    renderer.DrawFrame(game.Render(), &game.GetUi(), runtime.StepAlpha(), pixels, screen);
    renderer.BeginOverlay();
    if (ads.IsShowing()) AdvertCard::Draw(renderer, AdvertCard::LayoutFor(screen.size, ads));
    pause_.Draw(renderer, screen.size, settings_);
    if (showStats_) {
        const float k = screen.size.y / 720.0f;
        const engine::ScreenRect box{{screen.size.x * 0.5f - 260 * k, 120 * k}, glm::vec2(520, 150) * k};
        renderer.OverlayRect(box, {0.05f, 0.05f, 0.1f, 0.72f}, 14 * k);
        renderer.OverlayText(FrameOverlayText(stats_), {box.min + glm::vec2(16, 10) * k, box.size - glm::vec2(32, 20) * k},
                             26 * k, {1, 1, 1, 1}, "Left");
    }
    renderer.EndOverlay();
    renderer.EndFrame();
    ++frames_;
    if (frameLimit_ > 0 && frames_ >= frameLimit_) {
        if (wo.screenshotPath) {
            if (!renderer.Screenshot(*wo.screenshotPath, error)) {
                std::fprintf(err, "shardhop: %s\n", error.c_str());
                return kExitBadInput;
            }
            std::fprintf(out, "screenshot: %s (%dx%d, frame %d, %zu meshes)\n", wo.screenshotPath->c_str(),
                         pixels.x, pixels.y, frames_, renderer.DrawnMeshes());
        }
        running = false;
    }
    SDL_GL_SwapWindow(window_.window);
    const Uint64 renderEnd = SDL_GetPerformanceCounter();
    // Without vertical sync (or while minimised) a frame would spin the
    // processor; keep play at most at kMaxFramesPerSecond. The browser
    // paces its frame callbacks itself.
#ifndef __EMSCRIPTEN__
    if (!fixedFrames_) {
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticks_;
        double least = 1.0 / kMaxFramesPerSecond;
        if (spent < least) SDL_Delay(static_cast<Uint32>((least - spent) * 1000.0));
    }
#endif
    // --- the frame's figures (the overlay shows them next frame)
    const Uint64 frameEnd = SDL_GetPerformanceCounter();
    const engine::FrameTimings& t = runtime.Timings();
    const bool ran = !halted;
    stats_.frame = frames_;
    stats_.frameMs = static_cast<double>(frameEnd - frameStart) / ticks_ * 1000.0;
    stats_.input = static_cast<double>(now - frameStart) / ticks_ * 1000.0 + (ran ? t.input * 1000.0 : 0.0);
    stats_.logic = ran ? t.logic * 1000.0 : 0.0;
    stats_.physics = ran ? t.physics * 1000.0 : 0.0;
    stats_.animation = ran ? t.animation * 1000.0 : 0.0;
    stats_.rendering = static_cast<double>(renderEnd - renderStart) / ticks_ * 1000.0;
    stats_.drawCalls = renderer.DrawCalls();
    stats_.entities = runtime.GetScene().EntityCount();
    frameLog_.Write(stats_);
    if (!running) return kExitDone;
    return std::nullopt;
}

int WindowedPlay::Finish() {
    const bool recorded = recorder_.Finish();
    game_->Runtime().GetTrace().Flush();
    settingsFile_->Flush();
    std::string error;
    if (!frameLog_.Close(error)) {
        std::fprintf(err_, "shardhop: %s\n", error.c_str());
        return kExitBadInput;
    }
    return recorded ? kExitDone : kExitBadInput;
}

}  // namespace

int RunWindowed(const Options& o, const WindowOptions& wo, std::FILE* out, std::FILE* err,
                const HeadlessHooks& hooks) {
    auto play = std::make_unique<WindowedPlay>(o, wo, out, err, hooks);
    if (std::optional<int> code = play->Open()) return *code;
    return RunFrames([play = std::shared_ptr<WindowedPlay>(std::move(play))]() -> std::optional<int> {
        std::optional<int> end = play->Frame();
        if (end && *end == kExitDone) return play->Finish();
        return end;
    });
}

}  // namespace app
