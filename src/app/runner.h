// The program's modes: the headless run (scene, store, script, trace, store
// dump), scene validation, and the component registration every mode shares.
// Both playing modes assemble the game with the GameBuilder (game_builder.h).
#pragma once
#include "app/run_files.h"
#include <cstdio>
#include <functional>
#include <string>

#include "app/options.h"
#include <vector>

#include "engine/assets/assets.h"
#include "engine/platform/memory_use.h"
#include "engine/scene/runtime.h"

namespace game {
struct Route;
}

namespace app {

class GameBuilder;

// Exit codes of the program.
inline constexpr int kExitDone = 0;
inline constexpr int kExitInternal = 1;
inline constexpr int kExitBadInput = 2;
inline constexpr int kExitAssetError = 3;
// --autopilot played a level without clearing it (a crystal missed, a death,
// the finish not reached).
inline constexpr int kExitNotCleared = 4;

// What tests put in place of the parts a real run reads from disk.
struct HeadlessHooks {
    // Builds scenes instead of the JSON scene files (not owned).
    engine::SceneSource* sceneSource = nullptr;
    // Registers more component types after the game's own.
    std::function<void(engine::ComponentRegistry&)> registerComponents;
    // Called once the runtime has its store and scene source, before the
    // first scene loads (to provide more services or systems).
    std::function<void(engine::Runtime&)> prepare;
    // Called once the game is assembled, before the first scene loads.
    std::function<void(const GameBuilder&)> assembled;
};

// Registers the component types of every engine and game module in this build.
void RegisterAllComponents(engine::ComponentRegistry& registry);

// The scene invariants of every module in this build, for --validate.
engine::SceneChecks AllSceneChecks(const std::string& assetRoot);

// The files the command line names, for checking that no output lands on a
// file the run reads or writes otherwise (a frontend adds its own).
RunFiles CommandLineFiles(const Options& options);

// Runs `options.scene` headless; `out` takes a trace of "-" and the store
// dump, `err` every error message. Returns the exit code.
int RunHeadless(const Options& options, std::FILE* out, std::FILE* err, const HeadlessHooks& hooks = {});

// The end of a run of `game`: flushes the trace, prints the store for
// --dump-store and checks that every output was written; `code`, or
// kExitBadInput when an output was lost from a run that was done.
// `drawing`: the renderer's memory parts (a window's), for --memory.
int FinishRun(GameBuilder& game, const Options& options, int code, std::FILE* out, std::FILE* err,
              const std::vector<engine::MemoryPart>& drawing = {});

// --validate: prints every problem of the scene (or of all scenes) on `out`;
// kExitAssetError when there is any.
int RunValidate(const Options& options, std::FILE* out, std::FILE* err);

// Where play keeps the progress store: "progress.db" in the user's preference
// folder for Shardhop. Empty (with `error` set) when the platform has none.
std::string DefaultStorePath(std::string& error);

// --autopilot: a battle (without --route) has no route, its pilot reads the arena.
bool FliesBattleAutopilot(const Options& options);
// Reads and checks the level's route (assets/routes/SCENE.route, or --route)
// as a whole; false with every error printed on `err`.
bool ReadAutopilotRoute(const Options& options, std::FILE* err, game::Route& route);

}  // namespace app
