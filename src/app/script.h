// Headless scripts: a timeline of commands, one a line,
// `<time-in-seconds> <command> <args>`, with `#` comments. Parsing checks the
// whole grammar before a run starts; what the commands do lives in the
// handlers the runner plugs into the ScriptPlayer.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/store/store.h"

namespace app {

enum class ScriptCommand { Stick, FixedStick, Pointer, Tap, Call, Warp, Ads, StoreSet, Probe, Quit };
inline constexpr int kScriptCommandCount = 10;
// The word that starts the command in a script ("fixedstick", "store set").
const char* ScriptCommandName(ScriptCommand c);

// Where a warp sends an entity.
struct WarpTarget {
    enum class Kind { Point, Entity, Tag } kind = Kind::Point;
    glm::vec3 point{0.0f};
    std::string name;  // entity name or tag
    // As written in the script: "1 2 3", "name:Finish", "tag:Finish".
    std::string Text() const;
};

// One parsed line. Only the fields of its command are set.
struct ScriptLine {
    int number = 0;      // 1-based line in the file
    double time = 0.0;   // seconds of game time
    ScriptCommand command = ScriptCommand::Quit;
    std::string text;    // the line as written (for messages)

    glm::vec2 axes{0.0f};    // stick, fixedstick: X Y in -1..1
    bool pointerDown = false;  // pointer down|up
    std::string entity;      // tap, call, warp, probe
    std::string component;   // call: Component.Operation
    std::string operation;
    WarpTarget target;       // warp
    // ads: `interstitial` with `ready`/`none`; `rewarded` with `ready`/`none`/
    // `fail` and a message (in `message`); `close` with no state.
    std::string adsFormat;
    std::string adsState;
    std::string message;
    std::string key;                    // store set
    engine::KeyValueStore::Value value;  // store set: int or text
};

struct ScriptError {
    int line = 0;
    std::string reason;
};

struct Script {
    // In time order; lines at the same time keep their file order.
    std::vector<ScriptLine> lines;
    // Every bad line, in file order; a script with any is not run.
    std::vector<ScriptError> errors;
    // Time of the latest line (0 with no lines).
    double LastTime() const;
    bool HasQuit() const;
};

// A script holds at most this many command lines (the rest is refused), so
// that its parsed form stays small (a few tens of megabytes at most).
inline constexpr size_t kMaxScriptLines = 50000;

Script ParseScript(std::string_view text);

// Splits a line into words: whitespace separates, "double quotes" keep spaces
// (\" and \\ inside), an unquoted word starting with # ends the line. False
// with `error` set on an unterminated quote.
bool SplitScriptWords(std::string_view line, std::vector<std::string>& words, std::string& error);

}  // namespace app
