#include "app/window/windowed_play.h"

#include <filesystem>
#include <vector>

#include "app/window/window_platform.h"
#include "engine/audio/audio.h"
#include "engine/audio/sdl/sdl_mixer_backend.h"
#include "engine/services/platform_services.h"
#include "engine/services/service_settings.h"
#include "engine/store/store.h"

namespace app {
namespace {

constexpr int32_t kDefaultScreenshotFrames = 30;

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
    // A run of fixed frames draws "auto" at its top rung: its picture must
    // not depend on the machine's speed.
    engine::Quality quality = wo_.quality.value_or(settings_.quality);
    if (fixedFrames_ && quality == engine::Quality::Auto) quality = engine::Quality::High;
    renderer_->SetSettings({wo_.shadows.value_or(settings_.shadows),
                            wo_.multisampling.value_or(settings_.multisampling), quality});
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
    // A scene asked for loads once its files are in (the browser fetches music).
    runtime.sceneReady = SceneFilesReady;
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

int WindowedPlay::End(int code) {
    const bool recorded = recorder_.Finish();
    if (code == kExitDone && Scripted()) code = scripted_->Result(err_);
    code = FinishRun(*game_, o_, code, out_, err_, renderer_->MemoryUse());
    if (settingsFile_) settingsFile_->Flush();
    std::string error;
    if (!frameLog_.Close(error)) {
        std::fprintf(err_, "shardhop: %s\n", error.c_str());
        return code == kExitDone ? kExitBadInput : code;
    }
    return code == kExitDone && !recorded ? kExitBadInput : code;
}

}  // namespace app
