#include "app/runner.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>

#include "app/game_builder.h"
#include "app/memory_report.h"
#include "app/run_files.h"
#include "app/scripted_run.h"
#include "engine/assets/assets.h"
#include "engine/platform/bounded_input.h"
#include "engine/platform/trace.h"
#include "engine/store/store.h"
#include "game/level/autopilot.h"

namespace app {

namespace {

std::string StoreAsJson(const engine::KeyValueStore& store) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : store.All()) {
        if (!first) out += ',';
        first = false;
        engine::AppendJsonString(out, key);
        out += ':';
        if (const int32_t* i = std::get_if<int32_t>(&value))
            out += std::to_string(*i);
        else
            engine::AppendJsonString(out, std::get<std::string>(value));
    }
    return out + "}";
}

// How much of a bad route line a message quotes.
constexpr size_t kQuotedLineBytes = 80;

// Line `n` (from 1) of `text`.
std::string_view LineOf(std::string_view text, int n) {
    for (int i = 1; i < n && !text.empty(); ++i) {
        size_t end = text.find('\n');
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return text.substr(0, text.find('\n'));
}

// False, with a message, when `ok` is false and `what` names an output.
bool OutputWritten(bool ok, const std::string& what, std::FILE* err) {
    if (!ok && !what.empty()) std::fprintf(err, "shardhop: cannot write %s: %s\n", what.c_str(), std::strerror(errno));
    return ok || what.empty();
}

}  // namespace

RunFiles CommandLineFiles(const Options& o) {
    RunFiles files;
    files.Add(RunFile::Kind::Output, "--trace", o.tracePath);
    files.Add(RunFile::Kind::Store, "the progress store", o.storePath);
    files.Add(RunFile::Kind::Input, "--script", o.scriptPath);
    files.Add(RunFile::Kind::Input, "--route", o.routePath);
    files.Add(RunFile::Kind::Folder, "the assets folder", o.assetDir);
    return files;
}

int RunHeadless(const Options& o, std::FILE* out, std::FILE* err, const HeadlessHooks& hooks) {
    // --- no output may land on a file the run reads or writes otherwise
    if (std::string clash = CommandLineFiles(o).Clash(); !clash.empty()) {
        std::fprintf(err, "shardhop: %s\n", clash.c_str());
        return kExitBadInput;
    }
    // --- the script and the route, checked as a whole before anything runs;
    // they outlive the game, which owns their player
    ScriptedRun play;
    if (int code = play.Read(o, err); code != kExitDone) return code;
    GameBuilder game(o, out, err, hooks);
    engine::Runtime& runtime = game.Runtime();
    GameBackends backends;
    if (int code = play.Attach(runtime, backends, err); code != kExitDone) return code;

    // --- the trace first, so the store's own log lines (a damaged file set
    // aside) are in it.
    if (!game.OpenTrace()) return kExitBadInput;
    std::unique_ptr<engine::KeyValueStore> store = game.OpenStore(o.storePath, engine::StoreFile::Given);
    if (!store) return kExitBadInput;
    GameBackends headless = HeadlessBackends(game, std::move(store));
    headless.input = std::move(backends.input);
    game.Build(std::move(headless));

    auto finish = [&](int code) { return FinishRun(game, o, code, out, err); };

    play.BeforeLoad();
    if (!game.HasScene(o.scene)) return finish(kExitAssetError);

    // --- the run
    int code = game.LoadScene(o.scene);
    // A store file named on the command line that stops taking writes ends
    // the run: what it reports would no longer be what the file holds.
    const engine::KeyValueStore& kept = game.Store();
    const bool storeGiven = o.storePath.has_value();
    while (code == kExitDone && !play.Over(runtime)) {
        code = game.Frame(play.FrameTime());
        if (storeGiven && !kept.AllSaved()) {
            std::fprintf(err, "shardhop: the store %s; the run stops at frame %lld\n", kept.UnsavedReport().c_str(),
                         static_cast<long long>(runtime.Clock().Frame()));
            return finish(kExitBadInput);
        }
    }
    if (code != kExitDone) return finish(code);
    return finish(play.Result(err));
}

int FinishRun(GameBuilder& game, const Options& o, int code, std::FILE* out, std::FILE* err,
              const std::vector<engine::MemoryPart>& drawing) {
    // An output that could not be written is a failed run, never a silent one.
    bool written = OutputWritten(game.Runtime().GetTrace().Flush(),
                                 o.tracePath ? "the trace \"" + *o.tracePath + "\"" : "", err);
    if (o.dumpStore) std::fprintf(out, "%s\n", StoreAsJson(game.Store()).c_str());
    if (o.memory) {
        std::vector<engine::MemoryPart> parts = drawing;
        for (engine::MemoryPart& p : GameMemory(game)) parts.push_back(std::move(p));
        std::fputs(MemoryReportText(engine::ReadProcessMemory(), engine::ReadMemoryMap(), parts).c_str(), err);
    }
    written = OutputWritten(std::fflush(out) == 0 && !std::ferror(out), "standard output", err) && written;
    return code == kExitDone && !written ? kExitBadInput : code;
}

namespace {

// A level is proven by its route: a level with none, or one whose route does
// not clear it (a crystal it does not reach, a finish it does not reach, a
// death), is a problem of the level's. Played as --autopilot plays it.
std::vector<std::string> RouteProblems(const Options& o, const std::string& scene) {
    if (scene.rfind("Level-", 0) != 0) return {};
    const std::string route = o.assetDir + "/routes/" + scene + ".route";
    const std::string where = o.assetDir + "/scenes/" + scene + ".json: ";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(route, ec))
        return {where + "no route at routes/" + scene + ".route proves the level can be cleared"};
    Options play;
    play.headless = true;
    play.scene = scene;
    play.assetDir = o.assetDir;
    play.seed = o.seed;
    play.autopilot = true;
    char* text = nullptr;
    size_t size = 0;
    std::FILE* said = ::open_memstream(&text, &size);
    std::FILE* quiet = std::tmpfile();
    const int code = RunHeadless(play, quiet ? quiet : said, said);
    std::fclose(said);
    if (quiet) std::fclose(quiet);
    std::string message(text ? text : "", size);
    std::free(text);
    if (code == kExitDone) return {};
    // "shardhop: the route did not clear Level-7: ..." as the level's problem.
    const std::string prefix = "shardhop: the route did not clear " + scene + ": ";
    std::string first = message.substr(0, message.find('\n'));
    if (first.rfind(prefix, 0) == 0) return {where + "its route does not clear it: " + first.substr(prefix.size())};
    return {where + "its route cannot be played: " + (first.empty() ? "exit " + std::to_string(code) : first)};
}

}  // namespace

int RunValidate(const Options& o, std::FILE* out, std::FILE* err) {
    engine::Runtime runtime(o.seed);
    RegisterAllComponents(runtime.Registry());
    engine::SceneChecks checks = AllSceneChecks(o.assetDir);
    std::vector<std::string> problems, warnings;
    size_t scenes = 1;
    try {
        if (*o.validate == "all") {
            scenes = engine::SceneNames(o.assetDir).size();
            problems = engine::ValidateAll(o.assetDir, runtime.Registry(), checks, &warnings);
        } else {
            problems = engine::ValidateScene(o.assetDir, *o.validate, runtime.Registry(), checks, &warnings);
        }
    } catch (const std::exception& e) {
        std::fprintf(err, "shardhop: %s\n", e.what());
        return kExitAssetError;
    }
    // Scenes that load and hold together are played: a level along its route.
    if (problems.empty()) {
        const std::vector<std::string> names =
            *o.validate == "all" ? engine::SceneNames(o.assetDir) : std::vector<std::string>{*o.validate};
        for (const std::string& name : names)
            for (std::string& p : RouteProblems(o, name)) problems.push_back(std::move(p));
    }
    // Warnings name content that is planned but not there yet; they never fail.
    for (const std::string& w : warnings) std::fprintf(out, "warning: %s\n", w.c_str());
    for (const std::string& p : problems) std::fprintf(out, "%s\n", p.c_str());
    if (!problems.empty()) {
        std::fprintf(err, "shardhop: %zu problem%s found\n", problems.size(), problems.size() == 1 ? "" : "s");
        return kExitAssetError;
    }
    std::fprintf(out, "ok: %zu scene%s checked\n", scenes, scenes == 1 ? "" : "s");
    return kExitDone;
}

bool FliesBattleAutopilot(const Options& o) { return !o.routePath && o.scene.rfind("Battle-", 0) == 0; }

bool ReadAutopilotRoute(const Options& o, std::FILE* err, game::Route& route) {
    const std::string routeFile = o.routePath.value_or(o.assetDir + "/routes/" + o.scene + ".route");
    std::string text, why;
    if (!engine::ReadBoundedFile(routeFile, engine::kMaxRouteBytes, text, why)) {
        std::fprintf(err, "shardhop: cannot read the route \"%s\": it %s\n", routeFile.c_str(), why.c_str());
        return false;
    }
    route = game::ParseRoute(text);
    if (!route.errors.empty()) {
        // A file that is not a route at all would print a line for every
        // line it holds: the first says what is wrong.
        const game::RouteError& first = route.errors.front();
        std::fprintf(err, "%s:%d: %s: \"%s\"\n", routeFile.c_str(), first.line, first.reason.c_str(),
                     engine::Excerpt(LineOf(text, first.line), kQuotedLineBytes).c_str());
        if (const size_t more = route.errors.size() - 1; more > 0)
            std::fprintf(err, "%s: %zu more line%s not a route step\n", routeFile.c_str(), more,
                         more == 1 ? " is" : "s are");
        return false;
    }
    return true;
}

std::string DefaultStorePath(std::string& error) {
#ifdef __EMSCRIPTEN__
    // The page fills this folder from IndexedDB before the game starts and
    // copies it back after every change (web/save_folder.js).
    return "/save/progress.db";
#endif
    char* pref = SDL_GetPrefPath("Shardhop", "Shardhop");
    if (!pref) {
        error = SDL_GetError();
        return {};
    }
    std::string path = std::string(pref) + "progress.db";
    SDL_free(pref);
    return path;
}

}  // namespace app
