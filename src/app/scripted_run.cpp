#include "app/scripted_run.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/platform/bounded_input.h"
#include "game/battle/battle_autopilot.h"
#include "game/level/route_verdict.h"

namespace app {

namespace {

// --seconds 0.5 at 60 fps is exactly 30 frames, despite the decimal fraction.
constexpr double kEndTolerance = 1e-6;
// A route that never ends (a hero stuck at a wall) still ends the run.
constexpr double kLongestRoute = 600.0;

}  // namespace

int ScriptedRun::Read(const Options& o, std::FILE* err) {
    fps_ = o.fps;
    scriptName_ = o.scriptPath.value_or("script");
    if (o.scriptPath) {
        std::string text, why;
        if (!engine::ReadBoundedFile(*o.scriptPath, engine::kMaxScriptBytes, text, why)) {
            std::fprintf(err, "shardhop: cannot read the script \"%s\": it %s\n", o.scriptPath->c_str(), why.c_str());
            return kExitBadInput;
        }
        script_ = ParseScript(text);
        if (!script_.errors.empty()) {
            for (const ScriptError& e : script_.errors)
                std::fprintf(err, "%s:%d: %s\n", scriptName_.c_str(), e.line, e.reason.c_str());
            return kExitBadInput;
        }
    }
    hasQuit_ = script_.HasQuit();

    // A battle has no route: its autopilot reads the arena.
    autopilot_ = o.autopilot;
    battlePilot_ = o.autopilot && FliesBattleAutopilot(o);
    if (o.autopilot && !battlePilot_ && !ReadAutopilotRoute(o, err, route_)) return kExitBadInput;

    double end = o.seconds ? *o.seconds : (hasQuit_ ? INFINITY : script_.LastTime() + 1.0);
    if (o.autopilot && !o.seconds && !hasQuit_) end = std::max(end, kLongestRoute);
    // The run's length in frames: a sum of float frame times drifts on long runs.
    const double frames = std::ceil(end * o.fps - kEndTolerance);
    endFrame_ = frames < 1e18 ? static_cast<int64_t>(frames) : std::numeric_limits<int64_t>::max();
    return kExitDone;
}

int ScriptedRun::Attach(engine::Runtime& runtime, GameBackends& backends, std::FILE* err) {
    auto player = std::make_unique<ScriptPlayer>(runtime, std::move(script_));
    lines_ = player.get();
    lines_->SetFrameRate(fps_);
    coreCommands_.RegisterOn(*lines_);
    uiCommands_.RegisterOn(*lines_);
    if (auto problems = lines_->Check(); !problems.empty()) {
        for (const ScriptError& e : problems)
            std::fprintf(err, "%s:%d: %s\n", scriptName_.c_str(), e.line, e.reason.c_str());
        return kExitBadInput;
    }
    // The script's lines come first in a frame; the autopilot steers like a
    // player, after the script.
    backends.input.emplace_back("script", std::move(player));
    if (battlePilot_) {
        auto pilot = std::make_unique<game::BattleAutopilot>(runtime);
        battleAutopilot_ = pilot.get();
        backends.input.emplace_back("autopilot", std::move(pilot));
    } else if (autopilot_) {
        auto pilot = std::make_unique<game::Autopilot>(runtime, std::move(route_));
        levelPilot_ = pilot.get();
        backends.input.emplace_back("autopilot", std::move(pilot));
        // Whether the route cleared its level, for the run's exit code.
        auto watch = std::make_unique<game::RouteVerdict>(runtime);
        verdict_ = watch.get();
        backends.input.emplace_back("route verdict", std::move(watch));
    }
    return kExitDone;
}

void ScriptedRun::BeforeLoad() { lines_->RunBeforeLoad(); }

bool ScriptedRun::Over(engine::Runtime& runtime) const {
    if (lines_->Finished() || runtime.Clock().Frame() >= endFrame_) return true;
    // A script that ends with quit goes on after the route: it may play the
    // menu around the level (the run then ends at its quit).
    if (hasQuit_) return false;
    const double now = runtime.Clock().Time();
    if (battleAutopilot_) return battleAutopilot_->Finished() && now >= battleAutopilot_->FinishedAt() + 1.0;
    return levelPilot_ && levelPilot_->Finished() && now >= levelPilot_->FinishedAt() + 1.0;
}

int ScriptedRun::Result(std::FILE* err) const {
    if (lines_->Failed()) {
        const ScriptError& f = lines_->Failure();
        std::fprintf(err, "%s:%d: %s\n", scriptName_.c_str(), f.line, f.reason.c_str());
        return kExitBadInput;
    }
    // A route is a proof that its level can be cleared: one that does not
    // clear it fails the run with a code of its own.
    if (verdict_) {
        if (const game::LevelVerdict v = verdict_->Verdict(); !v.Cleared()) {
            std::fprintf(err, "shardhop: the route did not clear %s\n", v.Shortfall().c_str());
            return kExitNotCleared;
        }
    }
    return kExitDone;
}

}  // namespace app
