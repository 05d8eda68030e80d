// Scene and prefab files: reads assets/scenes/NAME.json and assets/prefabs/NAME.json
// (format in docs/scene-format.md) into the running scene, using the components'
// reflected author fields, and validates scenes for `shardhop --validate`.
//
//   engine::JsonSceneSource source("assets", runtime.Registry());
//   runtime.SetSceneSource(&source);
//   runtime.LoadScene("Level-1");            // throws engine::AssetError
//
//   engine::SceneChecks checks;
//   checks.Add("Level-", [](const engine::Scene& s, std::vector<std::string>& problems) {
//       if (!s.FindWithTag("Player")) problems.push_back("a level needs an entity tagged \"Player\"");
//   });
//   for (auto& p : engine::ValidateAll("assets", registry, checks)) std::puts(p.c_str());
#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/runtime.h"

namespace engine {

class PrefabLibrary;
struct Blueprint;

// A scene or prefab file that cannot be used. what() is the first problem
// ("FILE: /json/path: what was expected"); Problems() lists every one found.
class AssetError : public std::runtime_error {
public:
    explicit AssetError(std::vector<std::string> problems);
    const std::vector<std::string>& Problems() const { return problems_; }

private:
    std::vector<std::string> problems_;
};

// Builds scenes from assets/scenes/NAME.json. Prefabs are read once and kept
// for the life of the source, so they survive scene loads.
class JsonSceneSource : public SceneSource {
public:
    JsonSceneSource(std::string assetRoot, const ComponentRegistry& registry);
    ~JsonSceneSource() override;

    // Builds `name` into `scene`, which must be between BeginBuild and
    // FinishBuild (Runtime::LoadScene does that): no creation callback runs here.
    // Throws AssetError listing every problem, before any entity is created.
    void Build(Scene& scene, const std::string& name) override;
    bool Exists(const std::string& name) const override;

    // The prefab assets/prefabs/NAME.json, for code that clones by name.
    // Throws AssetError when it or a prefab it uses is broken.
    std::shared_ptr<const Template> Prefab(const std::string& name);

    // Like Build, but collects every problem instead of throwing, and builds
    // what it can (the validator uses this on a scratch runtime). False when
    // there is no such scene file.
    bool BuildCollecting(Scene& scene, const std::string& name, std::vector<std::string>& problems);

    const std::string& AssetRoot() const { return assetRoot_; }
    // The component types scene files may name.
    const ComponentRegistry& Types() const;
    // assets/scenes/NAME.json, as problems name it.
    std::string SceneFile(const std::string& name) const;

private:
    bool ReadScene(const std::string& name, Blueprint& out, std::vector<std::string>& problems);

    std::string assetRoot_;
    std::shared_ptr<PrefabLibrary> library_;
};

// An invariant a game module asks of its scenes ("a level needs an entity
// tagged Player"). It reads the scene as authored - no creation callback has
// run - and appends one line per problem.
using SceneCheckFn = std::function<void(const Scene& scene, std::vector<std::string>& problems)>;

class SceneChecks {
public:
    // `scenePrefix` limits the check to scenes whose name starts with it
    // ("Level-", "Battle-", "Start"); empty means every scene.
    void Add(std::string scenePrefix, SceneCheckFn check);
    // A check whose findings are warnings: listed by the validator, but they
    // do not make a scene fail (content that is planned but not there yet).
    void AddWarning(std::string scenePrefix, SceneCheckFn check);

    struct Check {
        std::string scenePrefix;
        SceneCheckFn run;
        bool warns = false;
    };
    const std::vector<Check>& All() const { return checks_; }

private:
    std::vector<Check> checks_;
};

// Loads `sceneName` into a scratch runtime without running any creation
// callback and returns every problem: load errors (each naming file and JSON
// path), then what the checks report, as "scenes/NAME.json: problem". Empty
// when the scene is fine. The warning checks' findings go to `warnings` (in
// the same form) when it is given, and are skipped otherwise. While the
// checks run, the scratch runtime's scene source is the one that read the
// scene, so a check can ask which other scenes exist.
std::vector<std::string> ValidateScene(const std::string& assetRoot, const std::string& sceneName,
                                       const ComponentRegistry& registry, const SceneChecks& checks,
                                       std::vector<std::string>* warnings = nullptr);

// Every scene under assets/scenes/ in name order, then every prefab under
// assets/prefabs/ (code may clone one no scene places); a problem shared by
// several scenes (a broken prefab) is listed once.
std::vector<std::string> ValidateAll(const std::string& assetRoot, const ComponentRegistry& registry,
                                     const SceneChecks& checks, std::vector<std::string>* warnings = nullptr);

// Names of the scene files under assets/scenes/ ("Level-1", "Start"), sorted.
std::vector<std::string> SceneNames(const std::string& assetRoot);

}  // namespace engine
