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
#include "app/run_files.h"
#include "app/script.h"
#include "app/script_commands.h"
#include "app/script_player.h"
#include "app/ui_commands.h"
#include "engine/assets/assets.h"
#include "engine/platform/bounded_input.h"
#include "engine/platform/trace.h"
#include "engine/store/store.h"
#include "game/battle/battle_autopilot.h"
#include "game/level/autopilot.h"
#include "game/level/route_verdict.h"

namespace app {

namespace {

// --seconds 0.5 at 60 fps is exactly 30 frames, despite the decimal fraction.
constexpr double kEndTolerance = 1e-6;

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

    // --- the script, checked as a whole before anything runs
    Script script;
    std::string scriptName = o.scriptPath.value_or("script");
    if (o.scriptPath) {
        std::string text, why;
        if (!engine::ReadBoundedFile(*o.scriptPath, engine::kMaxScriptBytes, text, why)) {
            std::fprintf(err, "shardhop: cannot read the script \"%s\": it %s\n", o.scriptPath->c_str(), why.c_str());
            return kExitBadInput;
        }
        script = ParseScript(text);
        if (!script.errors.empty()) {
            for (const ScriptError& e : script.errors)
                std::fprintf(err, "%s:%d: %s\n", scriptName.c_str(), e.line, e.reason.c_str());
            return kExitBadInput;
        }
    }
    double lastLine = script.LastTime();
    bool hasQuit = script.HasQuit();

    // --- the autopilot's route, checked as a whole before anything runs
    game::Route route;
    const bool battlePilot = o.autopilot && FliesBattleAutopilot(o);
    if (o.autopilot && !battlePilot && !ReadAutopilotRoute(o, err, route)) return kExitBadInput;

    // Command handlers outlive the player, which the builder owns.
    CoreScriptCommands coreCommands;
    UiScriptCommands uiCommands;
    GameBuilder game(o, out, err, hooks);
    engine::Runtime& runtime = game.Runtime();

    auto player = std::make_unique<ScriptPlayer>(runtime, std::move(script));
    ScriptPlayer& lines = *player;
    lines.SetFrameRate(o.fps);
    coreCommands.RegisterOn(lines);
    uiCommands.RegisterOn(lines);
    if (auto problems = lines.Check(); !problems.empty()) {
        for (const ScriptError& e : problems)
            std::fprintf(err, "%s:%d: %s\n", scriptName.c_str(), e.line, e.reason.c_str());
        return kExitBadInput;
    }

    // --- the trace first, so the store's own log lines (a damaged file set
    // aside) are in it.
    if (!game.OpenTrace()) return kExitBadInput;
    std::unique_ptr<engine::KeyValueStore> store = game.OpenStore(o.storePath, engine::StoreFile::Given);
    if (!store) return kExitBadInput;
    GameBackends backends = HeadlessBackends(game, std::move(store));
    // The script's lines come first in a frame; the autopilot steers like a
    // player, after the script.
    backends.input.emplace_back("script", std::move(player));
    game::Autopilot* autopilot = nullptr;
    game::BattleAutopilot* battleAutopilot = nullptr;
    if (battlePilot) {
        auto pilot = std::make_unique<game::BattleAutopilot>(runtime);
        battleAutopilot = pilot.get();
        backends.input.emplace_back("autopilot", std::move(pilot));
    } else if (o.autopilot) {
        auto pilot = std::make_unique<game::Autopilot>(runtime, std::move(route));
        autopilot = pilot.get();
        backends.input.emplace_back("autopilot", std::move(pilot));
    }
    // Whether the route cleared its level, for the run's exit code.
    game::RouteVerdict* verdict = nullptr;
    if (autopilot) {
        auto watch = std::make_unique<game::RouteVerdict>(runtime);
        verdict = watch.get();
        backends.input.emplace_back("route verdict", std::move(watch));
    }
    game.Build(std::move(backends));

    auto finish = [&](int code) {
        // An output that could not be written is a failed run, never a silent one.
        bool written =
            OutputWritten(runtime.GetTrace().Flush(), o.tracePath ? "the trace \"" + *o.tracePath + "\"" : "", err);
        if (o.dumpStore) std::fprintf(out, "%s\n", StoreAsJson(game.Store()).c_str());
        written = OutputWritten(std::fflush(out) == 0 && !std::ferror(out), "standard output", err) && written;
        return code == kExitDone && !written ? kExitBadInput : code;
    };

    lines.RunBeforeLoad();
    if (!game.HasScene(o.scene)) return finish(kExitAssetError);

    // --- the run
    double end = o.seconds ? *o.seconds : (hasQuit ? INFINITY : lastLine + 1.0);
    // A route that never ends (a hero stuck at a wall) still ends the run.
    if (o.autopilot && !o.seconds && !hasQuit) end = std::max(end, 600.0);
    // A script that ends with quit goes on after the route: it may play the
    // menu around the level (the run then ends at its quit).
    auto autopilotDone = [&] {
        if (battleAutopilot)
            return !hasQuit && battleAutopilot->Finished() &&
                   runtime.Clock().Time() >= battleAutopilot->FinishedAt() + 1.0;
        return autopilot && !hasQuit && autopilot->Finished() && runtime.Clock().Time() >= autopilot->FinishedAt() + 1.0;
    };
    float frameTime = 1.0f / static_cast<float>(o.fps);
    // The run's length in frames: a sum of float frame times drifts on long runs.
    const double frames = std::ceil(end * o.fps - kEndTolerance);
    const int64_t endFrame = frames < 1e18 ? static_cast<int64_t>(frames) : std::numeric_limits<int64_t>::max();
    int code = game.LoadScene(o.scene);
    // A store file named on the command line that stops taking writes ends
    // the run: what it reports would no longer be what the file holds.
    const engine::KeyValueStore& kept = game.Store();
    const bool storeGiven = o.storePath.has_value();
    while (code == kExitDone && !lines.Finished() && !autopilotDone() && runtime.Clock().Frame() < endFrame) {
        code = game.Frame(frameTime);
        if (storeGiven && !kept.AllSaved()) {
            std::fprintf(err, "shardhop: the store %s; the run stops at frame %lld\n", kept.UnsavedReport().c_str(),
                         static_cast<long long>(runtime.Clock().Frame()));
            return finish(kExitBadInput);
        }
    }
    if (code != kExitDone) return finish(code);
    if (lines.Failed()) {
        const ScriptError& f = lines.Failure();
        std::fprintf(err, "%s:%d: %s\n", scriptName.c_str(), f.line, f.reason.c_str());
        return finish(kExitBadInput);
    }
    // A route is a proof that its level can be cleared: one that does not
    // clear it fails the run with a code of its own.
    if (verdict) {
        if (const game::LevelVerdict v = verdict->Verdict(); !v.Cleared()) {
            std::fprintf(err, "shardhop: the route did not clear %s\n", v.Shortfall().c_str());
            return finish(kExitNotCleared);
        }
    }
    return finish(kExitDone);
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
