// The command line of the shardhop program.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The longest run, in seconds of game time: --seconds and script times beyond
// it are refused (a run to them would not end in any useful time).
inline constexpr double kMaxRunSeconds = 86400.0;

// A scene name as --scene and --validate take it: the name of a file under
// assets/scenes/, so no folder part, no leading dot, no control character.
bool IsSceneName(const std::string& name);

struct Options {
    bool help = false;
    bool headless = false;
    std::string scene = "Start";
    std::optional<std::string> storePath;   // none: an empty store in memory
    int32_t fps = 60;
    uint64_t seed = 1;
    std::optional<std::string> scriptPath;
    std::optional<double> seconds;
    std::optional<std::string> tracePath;   // "-" for standard output
    bool dumpStore = false;
    // At the end, print what the process holds in memory and what holds it.
    bool memory = false;
    std::optional<std::string> validate;    // a scene name or "all"
    std::string assetDir;
    // Play the scene from its route (assets/routes/SCENE.route, or routePath).
    bool autopilot = false;
    std::optional<std::string> routePath;
    // Play in a window and write what the player did as a headless script.
    std::optional<std::string> recordPath;
};

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line is good
};

// `args` without the program name. `defaultAssetDir` is the source tree's
// assets/ folder unless --assets says otherwise.
ParsedOptions ParseOptions(const std::vector<std::string>& args, const std::string& defaultAssetDir);

// What --help prints.
std::string HelpText();

}  // namespace app
