// GameBuilder: the one place where a run of the game is put together. A
// headless run and the window hand it their backends - the progress store,
// the sound backend, the advert network, the link opener and the systems that
// fill the controls - and it creates every other service and engine system,
// provides them to the runtime and adds the systems in frame order. No service
// provides itself, so what a component can reach with Service<T>() and the
// order of the frame's systems are decided here and nowhere else, the same in
// both modes. It also wires the trace, the store's trace, the debug log and
// the scene source once, and prints errors the same way for both.
//
// Use: construct (a runtime with every component type registered), make the
// input sources on Runtime(), OpenTrace(), open the store on StoreLog(), then
// Build(backends). The destructor shuts the runtime down (the scene discarded
// while every service still exists) before any service or backend goes.
#pragma once
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/options.h"
#include "app/runner.h"
#include "engine/ads/ads.h"
#include "engine/anim/anim.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/debug_log.h"
#include "engine/services/platform_services.h"
#include "engine/render/render.h"
#include "engine/scene/runtime.h"
#include "engine/store/store.h"
#include "engine/ui/ui.h"

namespace app {

// What differs between a headless run and play. The builder owns all of it.
struct GameBackends {
    // The progress store (opened on GameBuilder::StoreLog()).
    std::unique_ptr<engine::KeyValueStore> store;
    // Silence headless (clip lengths still count), the sound device in play.
    std::unique_ptr<engine::AudioBackend> audio;
    // The scripted network headless, the simulated one in play (made on Runtime()).
    std::unique_ptr<engine::AdService> adverts;
    // Headless runs record links, play opens them.
    engine::PlatformServices::UrlOpener openLink;
    std::string applicationId;
    // The systems that fill the controls (the script player and the autopilot,
    // or the devices), first in every frame in this order, each with the name
    // SystemOrder() reports. Made on Runtime() and Input().
    std::vector<std::pair<std::string, std::unique_ptr<engine::EngineSystem>>> input;
};

class GameBuilder;

// The backends of a headless run on `store`: silence, the scripted advert
// network with the default identifiers, links recorded; the caller adds the
// input sources.
GameBackends HeadlessBackends(GameBuilder& game, std::unique_ptr<engine::KeyValueStore> store);

class GameBuilder {
public:
    // The systems Build adds after the input sources, in frame order.
    static const std::vector<std::string>& EngineSystemNames();

    // A runtime seeded from the options, with every component type of the
    // build (and the hooks' own) registered. `out` takes a trace of "-",
    // `err` every error message.
    GameBuilder(const Options& options, std::FILE* out, std::FILE* err, const HeadlessHooks& hooks = {});
    ~GameBuilder();
    GameBuilder(const GameBuilder&) = delete;
    GameBuilder& operator=(const GameBuilder&) = delete;

    engine::Runtime& Runtime() { return runtime_; }
    // The controls the input sources write and the UI reads.
    engine::InputState& Input() { return input_; }

    // Opens --trace (a file, or `out` for "-"). The debug log reaches the
    // trace only; the store's own lines (a damaged file set aside) also go to
    // `err`. False, with the reason printed, when the trace cannot be written.
    bool OpenTrace();
    // The log the store reports on.
    engine::DebugLog& StoreLog() { return storeLog_; }
    // The progress store on StoreLog(): the SQLite file at `path`, or one in
    // memory without a path. Null, with the reason printed, when a Given file
    // is refused (it is left as it was).
    std::unique_ptr<engine::KeyValueStore> OpenStore(const std::optional<std::string>& path, engine::StoreFile kind);

    // Builds scenes from `source` (not owned) instead of the scene files, as
    // the hooks' scene source does; before Build.
    void UseSceneSource(engine::SceneSource* source) { hooks_.sceneSource = source; }

    // Creates and provides, in this order: the store (its writes traced), the
    // scene source (the hooks' or the scene files), the input state, the input
    // sources, the UI, the advert network, the physics world, the sound system,
    // the render list (systems, in that frame order), then the animation
    // library and the platform services; last the hooks' `prepare`.
    void Build(GameBackends backends);

    // The runtime's systems in frame order, by the names given at Build
    // ("?" for a system the builder did not add).
    std::vector<std::string> SystemOrder() const;

    // After Build.
    engine::KeyValueStore& Store() { return *backends_.store; }
    engine::AudioSystem& Audio() { return *audio_; }
    engine::Ui& GetUi() { return *ui_; }
    engine::RenderList& Render() { return *renderList_; }
    engine::AdService& Adverts() { return *backends_.adverts; }

    // Whether the scene source has `name`; prints why not.
    bool HasScene(const std::string& name);
    // Loads a scene, or runs one frame; kExitDone, or the exit code of the
    // error, which is printed (a scene's problems: kExitAssetError; anything
    // else: kExitInternal, with the frame).
    int LoadScene(const std::string& name);
    int Frame(float seconds);

private:
    template <class F>
    int Guarded(F&& run);

    Options options_;
    std::FILE* out_;
    std::FILE* err_;
    HeadlessHooks hooks_;
    // First of the owned parts, so it is gone last: services and backends are
    // made on it and may call it until they are destroyed.
    engine::Runtime runtime_;
    engine::DebugLog storeLog_;
    engine::InputState input_;
    GameBackends backends_;
    std::unique_ptr<engine::JsonSceneSource> scenes_;
    engine::SceneSource* source_ = nullptr;
    std::unique_ptr<engine::Ui> ui_;
    std::unique_ptr<engine::PhysicsWorld> physics_;
    std::unique_ptr<engine::AudioSystem> audio_;
    std::unique_ptr<engine::RenderList> renderList_;
    std::unique_ptr<engine::AnimationLibrary> animations_;
    std::unique_ptr<engine::PlatformServices> platform_;
    std::vector<std::pair<std::string, const engine::EngineSystem*>> names_;
};

}  // namespace app
