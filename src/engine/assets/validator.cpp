/*
 * Builds authored scenes and prefabs and collects what is wrong with them as lines of text.
 * Validate builds one scene in a throwaway Runtime and, if that succeeds, runs the schema field
 * check and the registered checks whose prefix fits the scene's name. ValidateScene does this for
 * one name; ValidateAll does it for each scene file through one shared source, then loads the
 * prefabs by name. Problems are returned as a list, while warnings go to a separate list that the
 * caller may leave null.
 */
#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/assets/assets.h"

namespace engine {

void SceneChecks::Add(std::string scenePrefix, SceneCheckFn check) {
    checks_.push_back(Check{std::move(scenePrefix), std::move(check), false});
}

// Findings of such a check go to the warnings list, and the check is not run at all when the
// caller passes no list.
void SceneChecks::AddWarning(std::string scenePrefix, SceneCheckFn check) {
    checks_.push_back(Check{std::move(scenePrefix), std::move(check), true});
}

namespace {

// Names of the .json files under assets/<folder>/ (with subfolders), sorted.
std::vector<std::string> JsonNames(const std::string& assetRoot, const char* folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    const fs::path dir = fs::path(assetRoot) / folder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return names;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        // The name is the path below the folder without its extension, with forward slashes on
        // every platform: scenes/world1/cave.json becomes "world1/cave".
        fs::path rel = it->path().lexically_relative(dir);
        rel.replace_extension();
        names.push_back(rel.generic_string());
    }
    // Directory order is unspecified, so sorting keeps the report in the same order from run to
    // run.
    std::sort(names.begin(), names.end());
    return names;
}

void Validate(JsonSceneSource& source, const std::string& name, const SceneChecks& checks,
              std::vector<std::string>& problems, std::vector<std::string>* warnings) {
    // The scratch runtime stays in its build: no creation callback ever runs,
    // so the checks see the scene exactly as authored.
    Runtime scratch;
    scratch.BorrowTypes(source.Types());
    scratch.SetSceneSource(&source);
    Scene& scene = scratch.GetScene();
    scene.BeginBuild(name);
    bool built = false;
    try {
        built = source.BuildCollecting(scene, name, problems);
    } catch (const std::exception& e) {
        // A throwing build becomes one more problem line, and `built` stays false, so no check
        // runs on a half-built scene.
        problems.push_back(source.SceneFile(name) + ": cannot be built: " + e.what());
    }
    if (built) {
        const std::string file = source.SceneFile(name);
        std::vector<std::string> fields;
        CheckSchemaFields(scene, fields);
        for (auto& f : fields) problems.push_back(file + ": " + f);
        for (const auto& check : checks.All()) {
            // An empty prefix fits every scene; "level" fits "level_2" but not "lev".
            if (name.compare(0, check.scenePrefix.size(), check.scenePrefix) != 0) continue;
            if (check.warns && !warnings) continue;
            std::vector<std::string> found;
            try {
                check.run(scene, found);
            } catch (const std::exception& e) {
                // What the check found before it threw is kept, and the checks after it still run.
                found.push_back(std::string("a scene check failed: ") + e.what());
            }
            for (auto& f : found) (check.warns ? *warnings : problems).push_back(file + ": " + f);
        }
    }
    // The scene is emptied before the build ends, so no entity is left whose creation callback
    // could run.
    scene.Clear();
    scene.FinishBuild();
}

}  // namespace

std::vector<std::string> ValidateScene(const std::string& assetRoot, const std::string& sceneName,
                                       const ComponentRegistry& registry, const SceneChecks& checks,
                                       std::vector<std::string>* warnings) {
    JsonSceneSource source(assetRoot, registry);
    std::vector<std::string> problems;
    Validate(source, sceneName, checks, problems, warnings);
    return problems;
}

std::vector<std::string> ValidateAll(const std::string& assetRoot, const ComponentRegistry& registry,
                                     const SceneChecks& checks, std::vector<std::string>* warnings) {
    JsonSceneSource source(assetRoot, registry);
    const std::vector<std::string> names = SceneNames(assetRoot);
    std::vector<std::string> all;
    if (names.empty()) {
        all.push_back("no scene files in " + assetRoot + "/scenes");
        return all;
    }
    // A problem in a prefab that several scenes use may be reported for each of them; identical
    // lines are kept once, where they first appear.
    std::set<std::string> seen;
    auto add = [&](std::vector<std::string>& problems) {
        for (auto& p : problems)
            if (seen.insert(p).second) all.push_back(std::move(p));
    };
    for (const auto& name : names) {
        std::vector<std::string> problems;
        Validate(source, name, checks, problems, warnings);
        add(problems);
    }
    // Code may clone any prefab by name, so the ones no scene places count too.
    for (const auto& name : JsonNames(assetRoot, "prefabs")) {
        try {
            source.Prefab(name);
        } catch (const AssetError& e) {
            // Copied because `add` moves the strings out of the list it is given.
            std::vector<std::string> problems = e.Problems();
            add(problems);
        }
    }
    return all;
}

std::vector<std::string> SceneNames(const std::string& assetRoot) { return JsonNames(assetRoot, "scenes"); }

}  // namespace engine
