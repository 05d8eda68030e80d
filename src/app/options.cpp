/*
 * Turns the argument list into an Options value or one error message. ParseOptions walks the
 * arguments from left to right and returns at the first problem, checking each value as it reads
 * it. Rules that tie options together wait until the loop has ended, because options may come in
 * any order. No file is opened here: paths are stored as given, and scene names are judged by
 * their spelling alone. HelpText is fixed text, independent of the parsing.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <set>

#include "engine/platform/bounded_input.h"

namespace app {

namespace {

// Accepts a string only if the whole of it is one number that fits T. from_chars ignores the
// locale and takes no leading space or plus sign, and no minus sign for an unsigned T. `out` may
// be changed even when the result is false, so use it only after true.
template <class T>
bool ParseValue(const std::string& s, T& out) {
    // For "60x" the conversion succeeds with 60 but stops at the x; ptr is then short of the end
    // and the value is refused. A number too large for T sets ec instead.
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && ptr == s.data() + s.size();
}

// How a value of the command line is quoted in a message.
std::string Q(const std::string& v) { return "\"" + engine::Excerpt(v) + "\""; }

}  // namespace

// Judges the spelling only, not whether such a scene exists. The word "all" passes like any other
// name, which --validate relies on.
bool IsSceneName(const std::string& name) {
    // The limit counts bytes, not characters: 101 two-byte letters make 202 and are refused. The
    // leading-dot rule also covers "." and "..".
    if (name.empty() || name.size() > 200 || name[0] == '.') return false;
    // The unsigned type matters: where plain char is signed, the bytes of a non-ASCII letter would
    // be negative and fall under the control character test.
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
    return engine::IsValidUtf8(name);
}

// Check `error` before using `options`: after a failure the options hold whatever was read up to
// that point. --help does not end the parsing, so a bad argument after it is still an error.
ParsedOptions ParseOptions(const std::vector<std::string>& args, const std::string& defaultAssetDir) {
    ParsedOptions r;
    Options& o = r.options;
    // Set before the loop so that --assets can replace it.
    o.assetDir = defaultAssetDir;
    // Stores the message in r and returns a copy of r, so a branch can report and leave in one
    // statement.
    auto fail = [&r](std::string message) {
        r.error = std::move(message);
        return r;
    };
    // Holds the option names met so far, not their values. The check covers arguments beginning
    // with two dashes, so -h may be repeated.
    std::set<std::string> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The same option twice is a slip (which store did the player mean?);
        // the last one winning would quietly ignore the first.
        if (a.rfind("--", 0) == 0 && !seen.insert(a).second) return fail(a + " is given twice");
        // Takes the next argument as the value, whatever it looks like, and moves i past it so the
        // loop does not read it as an option. That is how "-" reaches --trace. `a` stays bound to
        // the option's own element, so later messages still name the option. On false the error is
        // already set and the caller just returns r.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--dump-store") {
            o.dumpStore = true;
        } else if (a == "--memory") {
            o.memory = true;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--route") {
            if (!value(v)) return r;
            if (v.empty()) return fail("--route needs a file path");
            o.routePath = v;
            // A route is of use only to the autopilot, so naming one switches it on; --autopilot
            // need not be given as well.
            o.autopilot = true;
        } else if (a == "--scene") {
            if (!value(v)) return r;
            if (v.empty()) return fail("--scene needs a scene name");
            if (!IsSceneName(v))
                return fail("--scene " + Q(v) + " is not a scene name (a file name under assets/scenes/, no folder)");
            o.scene = v;
        } else if (a == "--store") {
            if (!value(v)) return r;
            if (v.empty()) return fail("--store needs a file path");
            o.storePath = v;
        } else if (a == "--fps") {
            if (!value(v)) return r;
            // Both ends are allowed: 1 and 1000 pass, 0 and 1001 are refused. The range is tested
            // only after a successful parse.
            if (!ParseValue(v, o.fps) || o.fps < 1 || o.fps > 1000)
                return fail("--fps " + Q(v) + " is not a whole number from 1 to 1000");
        } else if (a == "--seed") {
            if (!value(v)) return r;
            // The seed is an unsigned 64-bit number, so "-1" fails to parse rather than wrapping
            // to a huge value, and a number above 18446744073709551615 is refused too.
            if (!ParseValue(v, o.seed)) return fail("--seed " + Q(v) + " is not a whole number 0 or more");
        } else if (a == "--script") {
            if (!value(v)) return r;
            o.scriptPath = v;
        } else if (a == "--seconds") {
            if (!value(v)) return r;
            // Parsed into a local first, so o.seconds stays unset unless the value passes.
            double s = 0.0;
            // from_chars also reads "nan" and "inf". A NaN compares false with both bounds and
            // would slip through without the isfinite test. Exactly 86400 is allowed.
            if (!ParseValue(v, s) || !std::isfinite(s) || s < 0.0 || s > kMaxRunSeconds)
                return fail("--seconds " + Q(v) + " is not a number of seconds from 0 to 86400 (one day of game time)");
            o.seconds = s;
        } else if (a == "--trace") {
            if (!value(v)) return r;
            if (v.empty()) return fail("--trace needs a file path or -");
            o.tracePath = v;
        } else if (a == "--validate") {
            if (!value(v)) return r;
            if (v.empty()) return fail("--validate needs a scene name or all");
            // Needs no separate case for "all": it has the form of a scene name and is stored as
            // it stands, for the code that runs the validation to tell apart.
            if (!IsSceneName(v))
                return fail("--validate " + Q(v) + " is not a scene name (a file name under assets/scenes/, no folder)");
            o.validate = v;
        } else if (a == "--record") {
            if (!value(v)) return r;
            if (v.empty()) return fail("--record needs a file path");
            o.recordPath = v;
        } else if (a == "--assets") {
            if (!value(v)) return r;
            if (v.empty()) return fail("--assets needs a folder");
            o.assetDir = v;
        } else {
            // Reached by stray words as well as misspelled options, since there are no positional
            // arguments.
            return fail("unknown argument " + Q(a) + " (see --help)");
        }
    }
    // Tested after the loop so that "--record f --headless" and "--headless --record f" get the
    // same answer.
    if (o.recordPath && (o.headless || o.validate))
        return fail("--record records play in a window; a headless run or --validate has none");
    return r;
}

// The defaults and limits in this text are written out by hand: Start, 60, 1, the range 1 to 1000
// and 86400 repeat values from Options, kMaxRunSeconds and ParseOptions. Change them together. The
// raw string keeps line breaks and indentation exactly as typed, and a closing parenthesis
// directly followed by a double quote would end it.
std::string HelpText() {
    return R"(shardhop - a 3D action-platformer

Usage:
  shardhop                      play in a window (progress kept under the
                                user's preference folder, Shardhop/Shardhop)
  shardhop --headless [options] run without a window, display or sound device
  shardhop --validate SCENE|all check scene files and report every problem
  shardhop --help               this text

Options:
  --headless        run the game with a fixed frame time and no window
  --scene NAME      the scene to load first (default: Start)
  --store FILE      the progress store file (SQLite); without it a headless
                    run starts from an empty store kept in memory. A file
                    that cannot be opened and written stops the run before
                    it starts, one that stops taking writes ends it
  --fps N           frames per second of game time, 1 to 1000 (default: 60)
  --seed N          seed of the game's random numbers (default: 1)
  --script FILE     a timeline of commands to run (below)
  --seconds S       end the run after S seconds of game time (at most 86400)
  --trace FILE      write the trace (JSON Lines) to FILE, or - for standard
                    output
  --dump-store      at the end, print every store key and value as one JSON
                    object on standard output
  --memory          at the end, print to standard error what the process
                    holds in memory (resident, its peak, the game's own
                    share) and the tallies of what holds it: the scene,
                    decoded sounds and, in a window, pictures, text, render
                    targets and meshes (F3 in a window shows the same)
  --assets DIR      the assets folder (default: the source tree's assets/)
  --validate X      validate scene X, or every scene with "all"; a level is
                    also played along its route, which must clear it
  --autopilot       play the level with the stick and the jump button along
                    its route, assets/routes/SCENE.route; the run ends one
                    second after the route is done or the hero has finished
  --route FILE      the same with another route file
  --record FILE     play in a window and write what the player did (sticks,
                    pointer, taps, jumps) to FILE as a script that
                    --headless --script FILE replays frame for frame

Each option is given once. An output (--trace, and the window's
--screenshot, --frame-log and --record) never names a file that another
option reads or writes (the store and its journal files, the script, the
route, the settings, anything in the assets folder): such a run is refused.

A headless run ends at the script's quit or at --seconds, whichever comes
first; with neither, one second of game time after the script's last line
(one second in all without a script). Script times and --seconds beyond one
day of game time (86400 s) are refused.

Script: one command a line, "<time-in-seconds> <command> <args>"; # starts a
comment; "double quotes" keep spaces in a word. Lines run in the input stage
of the first frame whose clock has reached their time, lines at the same time
in file order. store set lines at time 0 run before the first scene loads.
  T stick X Y                  steering joystick axes, each in -1..1
  T fixedstick X Y             second joystick axes
  T pointer down|up            the primary pointer
  T tap ENTITY                 press the button on that entity
  T call ENTITY Component.Operation
                               call a named operation of a component
  T warp ENTITY X Y Z          move an entity to a world position,
  T warp ENTITY name:ENTITY    ... to another entity,
  T warp ENTITY tag:TAG        ... or to the first active entity with a tag
  T ads interstitial ready|none
  T ads rewarded ready|none|fail MESSAGE
  T ads close
  T store set KEY int V        write a store key (32-bit integer)
  T store set KEY text V       write a store key (the rest of the line)
  T probe ENTITY               trace the entity's state
  T quit                       end the run after this frame
Entities are named by their scene-unique name ("Crystal", "Crystal#2", ...).
Commands whose subsystem this build does not wire into headless runs are
refused before the run starts. A warp or probe whose entity or target does
not exist at that moment writes a "miss" event and the run goes on; a call
that cannot be made stops the run.

Trace events (see docs/trace-format.md): scene, store, log, probe, miss, and
those of the engine modules.

Exit codes:
  0  done
  2  bad arguments, a bad script line, a script line that failed, or a
     --store that cannot be opened and written (or stops taking writes)
  3  a scene or asset error (the message names the file and JSON path), or
     scenes that fail --validate
  1  a fault inside the game itself (an exception escaped a frame)
  4  --autopilot did not clear the level: a crystal missed, a death, or the
     finish not reached (the message names them)
)";
}

}  // namespace app
