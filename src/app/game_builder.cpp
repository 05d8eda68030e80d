/*
 * Assembles one run of the game around a single runtime and turns its failures into messages and
 * exit codes. The calls have an order: OpenTrace sets up the trace and the store's log, OpenStore
 * makes the store that goes into a GameBackends, and Build takes those backends over and wires
 * them, with the engine's own systems, into the runtime. Only then can HasScene find a scene and
 * LoadScene and Frame play it, the last two under one shared guard. The runtime gets raw pointers
 * throughout, while the builder's members own the objects.
 */
#include "app/game_builder.h"

#include <algorithm>
#include <variant>

#include "engine/services/service_settings.h"
#include "engine/platform/trace.h"

namespace app {

namespace {

// The field name tells the type: a stored int32_t 5 is traced as "int", a string as "text".
void TraceStoreWrite(engine::Trace& trace, std::string_view key, const engine::KeyValueStore::Value& value) {
    auto ev = trace.Emit("store");
    ev.Str("key", key);
    if (const int32_t* i = std::get_if<int32_t>(&value))
        ev.Int("int", *i);
    else
        ev.Str("text", std::get<std::string>(value));
}

// Headless runs never start a browser: a link is "opened" and traced.
bool RecordOnly(const std::string&, std::string&) { return true; }

}  // namespace

// Takes over the store but sets no input sources, so a caller that wants some adds them before
// Build. The advert network is tied to this game's runtime.
GameBackends HeadlessBackends(GameBuilder& game, std::unique_ptr<engine::KeyValueStore> store) {
    GameBackends b;
    b.store = std::move(store);
    const engine::ServiceSettings services;
    b.audio = std::make_unique<engine::SilentAudioBackend>();
    b.adverts = std::make_unique<engine::ScriptedAdNetwork>(game.Runtime(), services.ads);
    b.openLink = RecordOnly;
    b.applicationId = services.applicationId;
    return b;
}

// Build picks these names by index, so a change in order here must be matched there.
const std::vector<std::string>& GameBuilder::EngineSystemNames() {
    static const std::vector<std::string> names{"ui", "adverts", "physics", "audio", "render list"};
    return names;
}

GameBuilder::GameBuilder(const Options& options, std::FILE* out, std::FILE* err, const HeadlessHooks& hooks)
    : options_(options), out_(out), err_(err), hooks_(hooks), runtime_(options.seed) {
    RegisterAllComponents(runtime_.Registry());
    if (hooks_.registerComponents) hooks_.registerComponents(runtime_.Registry());
}

// Shuts down in the body, while the systems and services the runtime points to still exist;
// members are destroyed only afterwards.
GameBuilder::~GameBuilder() { runtime_.Shutdown(); }

bool GameBuilder::OpenTrace() {
    engine::Trace& trace = runtime_.GetTrace();
    if (options_.tracePath) {
        if (*options_.tracePath == "-") {
            trace.Attach(out_);
        } else if (!trace.Open(*options_.tracePath)) {
            std::fprintf(err_, "shardhop: cannot write the trace \"%s\"\n", options_.tracePath->c_str());
            return false;
        }
    }
    // The runtime's debug log already reaches the trace. Only the store's
    // lines concern the player (their progress file was damaged or cannot be
    // written), so only they are printed as well.
    storeLog_.ClearSinks();
    storeLog_.AddSink([this](std::string_view line) {
        runtime_.Log().Write(line);
        std::fprintf(err_, "shardhop: %.*s\n", static_cast<int>(line.size()), line.data());
    });
    return true;
}

// Without a path, progress lives in memory and ends with the run. Null means the file was refused
// and the reason already printed; check for it, because Build dereferences the store. Call
// OpenTrace first, so that the log has its sink when the file is opened.
std::unique_ptr<engine::KeyValueStore> GameBuilder::OpenStore(const std::optional<std::string>& path,
                                                              engine::StoreFile kind) {
    if (!path) return std::make_unique<engine::MemoryStore>();
    auto file = std::make_unique<engine::SqliteStore>(*path, storeLog_, kind);
    if (!file->Refusal().empty()) {
        std::fprintf(err_, "shardhop: the store %s\n", file->Refusal().c_str());
        return nullptr;
    }
    return file;
}

// Store, adverts and audio must be set, as they are used unchecked; the input list may be empty.
void GameBuilder::Build(GameBackends backends) {
    backends_ = std::move(backends);
    engine::Runtime& rt = runtime_;

    // --- the store, its writes traced
    engine::Trace& trace = rt.GetTrace();
    backends_.store->onWrite = [&trace](std::string_view key, const engine::KeyValueStore::Value& v) {
        TraceStoreWrite(trace, key, v);
    };
    rt.Provide<engine::KeyValueStore>(backends_.store.get());

    // --- scenes
    source_ = hooks_.sceneSource;
    if (!source_) {
        scenes_ = std::make_unique<engine::JsonSceneSource>(options_.assetDir, rt.Registry());
        source_ = scenes_.get();
    }
    rt.SetSceneSource(source_);

    // --- the frame's systems, in frame order. The input sources come first
    // so that a frame's script lines, route steps or device changes are in
    // the input state before the UI's input stage reads it; the UI's presses
    // and the adverts' notices come before the physics world syncs and
    // steps; the render list comes after the physics world, so its step hook
    // records each step's result.
    rt.Provide(&input_);
    names_.clear();
    auto add = [&](std::string name, engine::EngineSystem* system) {
        rt.AddSystem(system);
        names_.emplace_back(std::move(name), system);
    };
    for (auto& [name, system] : backends_.input) add(name, system.get());

    const auto& names = EngineSystemNames();
    ui_ = std::make_unique<engine::Ui>(rt, input_);
    rt.Provide(ui_.get());
    add(names[0], ui_.get());

    rt.Provide<engine::AdService>(backends_.adverts.get());
    add(names[1], backends_.adverts.get());

    physics_ = std::make_unique<engine::PhysicsWorld>(rt);
    rt.Provide(physics_.get());
    add(names[2], physics_.get());

    audio_ = std::make_unique<engine::AudioSystem>(*backends_.audio, options_.assetDir);
    rt.Provide(audio_.get());
    add(names[3], audio_.get());

    renderList_ = std::make_unique<engine::RenderList>(rt);
    rt.Provide(renderList_.get());
    add(names[4], renderList_.get());

    // --- services outside the frame
    animations_ = std::make_unique<engine::AnimationLibrary>(options_.assetDir);
    rt.Provide(animations_.get());
    platform_ = std::make_unique<engine::PlatformServices>(rt, backends_.applicationId, backends_.openLink);
    rt.Provide(platform_.get());

    // The assembled hook runs last, so it sees the finished builder, including what prepare
    // changed in the runtime.
    if (hooks_.prepare) hooks_.prepare(rt);
    if (hooks_.assembled) hooks_.assembled(*this);
}

// Walks the runtime's own list rather than names_, so it reports the real order. A system added
// past Build's add helper, for instance by the prepare hook, shows as "?".
std::vector<std::string> GameBuilder::SystemOrder() const {
    std::vector<std::string> order;
    for (const engine::EngineSystem* s : runtime_.Systems()) {
        auto it = std::find_if(names_.begin(), names_.end(), [s](const auto& n) { return n.second == s; });
        order.push_back(it == names_.end() ? "?" : it->first);
    }
    return order;
}

bool GameBuilder::HasScene(const std::string& name) {
    if (source_ && source_->Exists(name)) return true;
    std::string where = scenes_ ? " (no file " + scenes_->SceneFile(name) + ")" : "";
    std::fprintf(err_, "shardhop: there is no scene \"%s\"%s\n", name.c_str(), where.c_str());
    return false;
}

// An AssetError with three problems prints three lines and not its what(), which serves only when
// the list is empty. Other standard exceptions are reported with the frame number; anything not
// derived from std::exception passes through to the caller.
template <class F>
int GameBuilder::Guarded(F&& run) {
    try {
        run();
    } catch (const engine::AssetError& e) {
        if (e.Problems().empty()) std::fprintf(err_, "shardhop: %s\n", e.what());
        for (const std::string& p : e.Problems()) std::fprintf(err_, "shardhop: %s\n", p.c_str());
        return kExitAssetError;
    } catch (const std::exception& e) {
        std::fprintf(err_, "shardhop: internal error at frame %lld: %s\n",
                     static_cast<long long>(runtime_.Clock().Frame()), e.what());
        return kExitInternal;
    }
    return kExitDone;
}

int GameBuilder::LoadScene(const std::string& name) {
    return Guarded([&] { runtime_.LoadScene(name); });
}

int GameBuilder::Frame(float seconds) {
    return Guarded([&] { runtime_.Frame(seconds); });
}

}  // namespace app
