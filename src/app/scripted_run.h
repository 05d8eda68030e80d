// ScriptedRun: what plays a run that plays itself - the script's lines, the
// autopilot (a level's route, or the battle pilot that reads the arena) - and
// where such a run ends (--seconds, the script's quit or its last line, the
// route's end). The headless runner and the window both play it, so the same
// script, seed and fps give the same frames, trace and exit code in either.
//
// Use: construct before the GameBuilder (its command handlers outlive the
// script player the builder owns); Read(); Attach() before Build(); then
// BeforeLoad(), load the scene, step frames of FrameTime() until Over(), and
// end with Result().
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/game_builder.h"
#include "app/options.h"
#include "app/script.h"
#include "app/script_commands.h"
#include "app/script_player.h"
#include "app/ui_commands.h"
#include "game/level/autopilot.h"

namespace game {
class BattleAutopilot;
class RouteVerdict;
}  // namespace game

namespace app {

class ScriptedRun {
public:
    // Whether the command line makes the run play itself.
    static bool Wanted(const Options& o) { return o.scriptPath || o.autopilot || o.seconds; }

    // Reads and checks the script and the route as a whole before anything
    // runs: kExitDone, or kExitBadInput with every reason printed on `err`.
    int Read(const Options& o, std::FILE* err);
    // Puts the script player, then the pilot, among `backends`' input
    // sources (first in each frame) and checks the script's commands against
    // the runtime's components: kExitDone or kExitBadInput (printed).
    int Attach(engine::Runtime& runtime, GameBackends& backends, std::FILE* err);
    // The script's lines that come before the first scene loads.
    void BeforeLoad();
    // Every frame lasts this long.
    float FrameTime() const { return 1.0f / static_cast<float>(fps_); }
    // Whether the run has reached its end (after the last frame played).
    bool Over(engine::Runtime& runtime) const;
    // The exit code of a run that played to its end: kExitDone,
    // kExitBadInput for a script line that failed, or kExitNotCleared for a
    // route that did not clear its level (what it missed printed).
    int Result(std::FILE* err) const;

private:
    std::string scriptName_ = "script";
    Script script_;
    game::Route route_;
    bool autopilot_ = false;
    bool battlePilot_ = false;
    bool hasQuit_ = false;
    int32_t fps_ = 60;
    int64_t endFrame_ = 0;
    CoreScriptCommands coreCommands_;
    UiScriptCommands uiCommands_;
    ScriptPlayer* lines_ = nullptr;
    game::Autopilot* levelPilot_ = nullptr;
    game::BattleAutopilot* battleAutopilot_ = nullptr;
    game::RouteVerdict* verdict_ = nullptr;
};

}  // namespace app
