#include "app/window/window_frontend.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <memory>
#include <variant>

#include "app/window/advert_card.h"
#include "app/window/frame_stats.h"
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
#include "engine/platform/platform_services.h"
#include "engine/platform/service_settings.h"
#include "engine/platform/trace.h"
#include "engine/render/gl/renderer.h"
#include "engine/render/render.h"
#include "engine/store/store.h"
#include "engine/ui/ui.h"

namespace app {
namespace {

constexpr float kMaxFrameSeconds = 0.1f;
constexpr float kFixedFrameSeconds = 1.0f / 60.0f;
constexpr int32_t kDefaultScreenshotFrames = 30;
constexpr double kMaxFramesPerSecond = 144.0;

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
    // Desktop GL 3.3 core first, then GLES 3.0; multisampling when offered.
    struct Attempt {
        int profile, major, minor, samples;
    };
    for (Attempt a : {Attempt{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, 4}, Attempt{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, 0},
                      Attempt{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, 0}}) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.samples);
        w.window = SDL_CreateWindow("Shardhop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                    options.height, flags);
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

// Everything a windowed run owns. The runtime is shut down (the scene
// discarded while every service still exists) before the services go.
struct Session {
    engine::Runtime runtime;
    std::unique_ptr<engine::KeyValueStore> store;
    std::unique_ptr<engine::JsonSceneSource> scenes;
    std::unique_ptr<engine::PhysicsWorld> physics;
    std::unique_ptr<engine::AnimationLibrary> animations;
    std::unique_ptr<engine::SdlMixerBackend> sound;
    std::unique_ptr<engine::AudioSystem> audio;
    engine::InputState input;
    engine::DeviceControls controls;
    std::unique_ptr<engine::Ui> ui;
    std::unique_ptr<engine::SimulatedAdNetwork> ads;
    std::unique_ptr<engine::PlatformServices> platform;
    std::unique_ptr<engine::RenderList> renderList;
    explicit Session(uint64_t seed) : runtime(seed) {}
    ~Session() { runtime.Shutdown(); }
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
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a != "--screenshot" && a != "--frames" && a != "--window" && a != "--ads" &&
            a != "--frame-log") {
            rest.push_back(a);
            continue;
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
                    frame then lasts 1/60 s of game time
  --window WxH      the window's size (default 1280x720)
  --ads simulated|none
                    show the game's stand-in adverts, or none (also the
                    "adverts" key of settings.json)
  --frame-log FILE  write each frame's figures (milliseconds of input, logic,
                    physics, animation and rendering; draw calls; entities)
                    as tab-separated lines
In play: WASD or the arrows steer, space jumps, Q/E turn the camera,
Escape or the pad's start button pauses; F3 shows the frame figures.
)";
}

int RunWindowed(const Options& o, const WindowOptions& wo, std::FILE* out, std::FILE* err,
                const HeadlessHooks& hooks) {
    const bool fixedFrames = wo.screenshotPath || wo.frames;
    const int32_t frameLimit = wo.frames.value_or(wo.screenshotPath ? kDefaultScreenshotFrames : 0);

    std::string storePath;
    if (o.storePath) {
        storePath = *o.storePath;
    } else {
        std::string why;
        storePath = DefaultStorePath(why);
        if (storePath.empty()) {
            std::fprintf(err, "shardhop: no folder to keep progress in (%s); run with --store FILE\n", why.c_str());
            return kExitBadInput;
        }
    }

    Window window;
    std::string error;
    if (!OpenWindow(window, wo, error)) {
        std::fprintf(err, "shardhop: %s\n", error.c_str());
        return kExitInternal;
    }
    SDL_GL_SetSwapInterval(fixedFrames ? 0 : 1);

    engine::Renderer renderer(o.assetDir);
    std::vector<std::string> warnings;
    if (!renderer.Init(error, warnings)) {
        std::fprintf(err, "shardhop: %s\n", error.c_str());
        return kExitInternal;
    }
    for (const std::string& w : warnings) std::fprintf(err, "shardhop: %s\n", w.c_str());

    SettingsFile settingsFile(SettingsFile::BesideStore(storePath));
    std::string settingsError;
    UserSettings settings = settingsFile.Load(settingsError);
    if (!settingsError.empty()) std::fprintf(err, "shardhop: %s\n", settingsError.c_str());

    // --- the services, in frame order: physics, sound, UI, adverts; the
    // render list last, so its step hook sees each physics step's result.
    Session s(o.seed);
    engine::Runtime& runtime = s.runtime;
    RegisterAllComponents(runtime.Registry());
    if (hooks.registerComponents) hooks.registerComponents(runtime.Registry());
    // A trace of play, as in headless runs (store writes, sounds, texts, ...).
    if (o.tracePath) {
        engine::Trace& trace = runtime.GetTrace();
        if (*o.tracePath == "-") {
            trace.Attach(out);
        } else if (!trace.Open(*o.tracePath)) {
            std::fprintf(err, "shardhop: cannot write the trace \"%s\"\n", o.tracePath->c_str());
            return kExitBadInput;
        }
    }
    runtime.Log().AddSink([err](std::string_view line) {
        std::fprintf(err, "log: %.*s\n", static_cast<int>(line.size()), line.data());
    });
    renderer.SetLog(&runtime.Log());
    s.store = std::make_unique<engine::SqliteStore>(storePath, runtime.Log());
    s.store->onWrite = [&runtime](std::string_view key, const engine::KeyValueStore::Value& value) {
        auto ev = runtime.GetTrace().Emit("store");
        ev.Str("key", key);
        if (const int32_t* i = std::get_if<int32_t>(&value))
            ev.Int("int", *i);
        else
            ev.Str("text", std::get<std::string>(value));
    };
    runtime.Provide<engine::KeyValueStore>(s.store.get());
    engine::SceneSource* source = hooks.sceneSource;
    if (!source) {
        s.scenes = std::make_unique<engine::JsonSceneSource>(o.assetDir, runtime.Registry());
        source = s.scenes.get();
    }
    runtime.SetSceneSource(source);

    s.physics = std::make_unique<engine::PhysicsWorld>(runtime);
    runtime.Provide(s.physics.get());
    runtime.AddSystem(s.physics.get());
    s.animations = std::make_unique<engine::AnimationLibrary>(o.assetDir);
    runtime.Provide(s.animations.get());
    s.sound = std::make_unique<engine::SdlMixerBackend>();
    if (!s.sound->Ok()) std::fprintf(err, "shardhop: no sound device, playing silently (%s)\n", s.sound->Error().c_str());
    s.audio = std::make_unique<engine::AudioSystem>(*s.sound, o.assetDir);
    s.audio->SetSoundVolume(settings.soundVolume);
    s.audio->SetMusicVolume(settings.musicVolume);
    runtime.Provide(s.audio.get());
    runtime.AddSystem(s.audio.get());
    runtime.Provide(&s.input);
    s.ui = std::make_unique<engine::Ui>(runtime, s.input);
    engine::ServiceSettings services = ReadServiceSettings(o.assetDir, err);
    services.simulatedAds.off = wo.adverts.value_or(settings.adverts) == kAdvertsNone;
    s.ads = std::make_unique<engine::SimulatedAdNetwork>(runtime, services.ads, services.simulatedAds);
    runtime.Provide(s.ads.get());
    s.platform = std::make_unique<engine::PlatformServices>(runtime, services.applicationId);
    s.renderList = std::make_unique<engine::RenderList>(runtime);
    if (hooks.prepare) hooks.prepare(runtime);

    SdlInput devices(s.input, s.controls);
    PausePanel pause;

    auto loadScene = [&](const std::string& name) -> int {
        try {
            runtime.LoadScene(name);
        } catch (const engine::AssetError& e) {
            for (const std::string& p : e.Problems()) std::fprintf(err, "shardhop: %s\n", p.c_str());
            if (e.Problems().empty()) std::fprintf(err, "shardhop: %s\n", e.what());
            return kExitAssetError;
        } catch (const std::exception& e) {
            std::fprintf(err, "shardhop: cannot load the scene \"%s\": %s\n", name.c_str(), e.what());
            return kExitAssetError;
        }
        return kExitDone;
    };
    if (!source->Exists(o.scene)) {
        std::fprintf(err, "shardhop: there is no scene \"%s\"\n", o.scene.c_str());
        return kExitAssetError;
    }
    if (int code = loadScene(o.scene); code != kExitDone) return code;

    auto setPaused = [&](bool paused) {
        if (paused == pause.IsOpen()) return;
        if (paused) {
            pause.Open();
            devices.ReleaseAll();
        } else {
            pause.Close();
        }
    };

    FrameLog frameLog;
    if (wo.frameLogPath && !frameLog.Open(*wo.frameLogPath, error)) {
        std::fprintf(err, "shardhop: %s\n", error.c_str());
        return kExitBadInput;
    }
    bool showStats = false;
    FrameStats stats;

    Uint64 last = SDL_GetPerformanceCounter();
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    int32_t frames = 0;
    bool running = true;
    bool wasHalted = false;
    while (running) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        glm::vec2 drawable = window.Drawable(), size = window.Size();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F3) {
                showStats = !showStats;
                continue;
            }
            // A screenshot run must not stop because a virtual display hands
            // focus around.
            bool lostFocus = (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                                            e.window.event == SDL_WINDOWEVENT_MINIMIZED)) ||
                             e.type == SDL_APP_WILLENTERBACKGROUND;
            if (lostFocus && !fixedFrames) setPaused(true);
            bool toggle = (e.type == SDL_KEYDOWN && !e.key.repeat &&
                           (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_P)) ||
                          (e.type == SDL_CONTROLLERBUTTONDOWN && e.cbutton.button == SDL_CONTROLLER_BUTTON_START);
            if (s.ads->IsShowing()) {
                glm::vec2 at;
                AdvertCard::Layout card = AdvertCard::LayoutFor(drawable, *s.ads);
                if (SdlInput::PressPosition(e, drawable, size, at) && card.closeShown && card.close.Contains(at))
                    s.ads->Close();
                continue;
            }
            if (toggle) {
                setPaused(!pause.IsOpen());
                continue;
            }
            if (pause.IsOpen()) {
                glm::vec2 at;
                if (!SdlInput::PressPosition(e, drawable, size, at)) continue;
                switch (pause.Press(at, drawable, settings)) {
                    case PausePanel::Action::Resume:
                        setPaused(false);
                        break;
                    case PausePanel::Action::Home:
                        setPaused(false);
                        if (int code = loadScene("Start"); code != kExitDone) return code;
                        break;
                    case PausePanel::Action::VolumeChanged:
                        s.audio->SetSoundVolume(settings.soundVolume);
                        s.audio->SetMusicVolume(settings.musicVolume);
                        settingsFile.Save(settings);
                        break;
                    case PausePanel::Action::None:
                        break;
                }
                continue;
            }
            devices.Handle(e, drawable, size);
        }
        if (!running) break;

        // --- game time: stopped while paused or while an advert shows
        Uint64 now = SDL_GetPerformanceCounter();
        float seconds = static_cast<float>(static_cast<double>(now - last) / ticks);
        last = now;
        bool halted = pause.IsOpen() || s.ads->IsShowing();
        if (halted != wasHalted) s.audio->SetPaused(halted);
        // Presses that the advert card or the panel swallow must not leave a
        // finger on the joystick.
        if (halted && !wasHalted) devices.ReleaseAll();
        wasHalted = halted;
        if (!halted) {
            float dt = fixedFrames ? kFixedFrameSeconds : std::clamp(seconds, 0.0f, kMaxFrameSeconds);
            s.controls.Apply(s.input);
            s.ui->SetScreenSize(drawable);
            try {
                runtime.Frame(dt);
            } catch (const engine::AssetError& e) {
                for (const std::string& p : e.Problems()) std::fprintf(err, "shardhop: %s\n", p.c_str());
                return kExitAssetError;
            } catch (const std::exception& e) {
                std::fprintf(err, "shardhop: internal error at frame %lld: %s\n",
                             static_cast<long long>(runtime.Clock().Frame()), e.what());
                return kExitInternal;
            }
        }

        // A scene's pause button (PauseRequest) opens the panel after its frame.
        if (s.ui->TakePauseRequest()) setPaused(true);

        // --- the picture
        glm::ivec2 pixels(drawable);
        const Uint64 renderStart = SDL_GetPerformanceCounter();
        renderer.DrawFrame(*s.renderList, s.ui.get(), runtime.StepAlpha(), pixels);
        renderer.BeginOverlay();
        if (s.ads->IsShowing()) AdvertCard::Draw(renderer, AdvertCard::LayoutFor(drawable, *s.ads));
        pause.Draw(renderer, drawable, settings);
        if (showStats) {
            const float k = drawable.y / 720.0f;
            const engine::ScreenRect box{{drawable.x * 0.5f - 260 * k, 120 * k}, glm::vec2(520, 150) * k};
            renderer.OverlayRect(box, {0.05f, 0.05f, 0.1f, 0.72f}, 14 * k);
            renderer.OverlayText(FrameOverlayText(stats), {box.min + glm::vec2(16, 10) * k, box.size - glm::vec2(32, 20) * k},
                                 26 * k, {1, 1, 1, 1}, "Left");
        }
        renderer.EndOverlay();
        renderer.EndFrame();
        ++frames;
        if (frameLimit > 0 && frames >= frameLimit) {
            if (wo.screenshotPath) {
                if (!renderer.Screenshot(*wo.screenshotPath, error)) {
                    std::fprintf(err, "shardhop: %s\n", error.c_str());
                    return kExitBadInput;
                }
                std::fprintf(out, "screenshot: %s (%dx%d, frame %d, %zu meshes)\n", wo.screenshotPath->c_str(),
                             pixels.x, pixels.y, frames, renderer.DrawnMeshes());
            }
            running = false;
        }
        SDL_GL_SwapWindow(window.window);
        const Uint64 renderEnd = SDL_GetPerformanceCounter();
        // Without vertical sync (or while minimised) a frame would spin the
        // processor; keep play at most at kMaxFramesPerSecond.
        if (!fixedFrames) {
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticks;
            double least = 1.0 / kMaxFramesPerSecond;
            if (spent < least) SDL_Delay(static_cast<Uint32>((least - spent) * 1000.0));
        }
        // --- the frame's figures (the overlay shows them next frame)
        const Uint64 frameEnd = SDL_GetPerformanceCounter();
        const engine::FrameTimings& t = runtime.Timings();
        const bool ran = !halted;
        stats.frame = frames;
        stats.frameMs = static_cast<double>(frameEnd - frameStart) / ticks * 1000.0;
        stats.input = static_cast<double>(now - frameStart) / ticks * 1000.0 + (ran ? t.input * 1000.0 : 0.0);
        stats.logic = ran ? t.logic * 1000.0 : 0.0;
        stats.physics = ran ? t.physics * 1000.0 : 0.0;
        stats.animation = ran ? t.animation * 1000.0 : 0.0;
        stats.rendering = static_cast<double>(renderEnd - renderStart) / ticks * 1000.0;
        stats.drawCalls = renderer.DrawCalls();
        stats.entities = runtime.GetScene().EntityCount();
        frameLog.Write(stats);
    }
    runtime.GetTrace().Flush();
    settingsFile.Flush();
    if (!frameLog.Close(error)) {
        std::fprintf(err, "shardhop: %s\n", error.c_str());
        return kExitBadInput;
    }
    return kExitDone;
}

}  // namespace app
