/*
 * Turns a scene or prefab name into entities or a shareable template, with JSON files under the
 * asset root as input. ReadScene does the common work: it parses the scene, has the library read
 * the prefabs still queued, then gathers the problems of those in use. Build throws on any
 * problem, while BuildCollecting instantiates what was read and leaves the problems to its caller.
 */
#include <filesystem>

#include "engine/assets/assets.h"
#include "engine/assets/file_reader.h"
#include "engine/assets/prefab_library.h"

namespace engine {

namespace {

std::string FirstOf(const std::vector<std::string>& problems) {
    if (problems.empty()) return "asset error";
    std::string msg = problems.front();
    if (problems.size() > 1) msg += " (and " + std::to_string(problems.size() - 1) + " more problems)";
    return msg;
}

}  // namespace

// The base is initialised before problems_, so FirstOf reads the list before it is moved away.
AssetError::AssetError(std::vector<std::string> problems)
    : std::runtime_error(FirstOf(problems)), problems_(std::move(problems)) {}

// The library takes the member assetRoot_ because the parameter has been moved from, so assetRoot_
// must be declared first.
JsonSceneSource::JsonSceneSource(std::string assetRoot, const ComponentRegistry& registry)
    : assetRoot_(std::move(assetRoot)),
      library_(std::make_shared<PrefabLibrary>(assetRoot_, registry)) {}

JsonSceneSource::~JsonSceneSource() = default;

const ComponentRegistry& JsonSceneSource::Types() const { return library_->Registry(); }

std::string JsonSceneSource::SceneFile(const std::string& name) const { return assetRoot_ + "/scenes/" + name + ".json"; }

bool JsonSceneSource::Exists(const std::string& name) const {
    std::error_code ec;
    return IsSafeAssetName(name) && std::filesystem::is_regular_file(SceneFile(name), ec);
}

// False means only that the scene does not exist. A file that fails to parse still gives true, so
// callers must look at problems too.
bool JsonSceneSource::ReadScene(const std::string& name, Blueprint& out, std::vector<std::string>& problems) {
    if (!Exists(name)) {
        problems.push_back("no scene named \"" + name + "\" (" + SceneFile(name) + " not found)");
        return false;
    }
    const std::string file = SceneFile(name);
    try {
        nlohmann::ordered_json doc;
        if (ParseJsonFile(file, doc, problems)) ReadSceneDocument(doc, file, *library_, out, problems);
        // Must come before CollectProblems, which finds nothing to report in a prefab still
        // unread.
        library_->ReadPending();
    } catch (const std::exception& e) {
        problems.push_back(file + ": cannot be read: " + e.what());
    }
    library_->CollectProblems(out.uses, problems);
    return true;
}

void JsonSceneSource::Build(Scene& scene, const std::string& name) {
    std::vector<std::string> problems;
    Blueprint bp;
    ReadScene(name, bp, problems);
    if (!problems.empty()) throw AssetError(std::move(problems));
    Instantiate(bp, scene, *library_);
}

bool JsonSceneSource::BuildCollecting(Scene& scene, const std::string& name, std::vector<std::string>& problems) {
    Blueprint bp;
    if (!ReadScene(name, bp, problems)) return false;
    Instantiate(bp, scene, *library_);
    return true;
}

// Prefabs nested inside this one count too: a problem in any of them makes the call throw.
std::shared_ptr<const Template> JsonSceneSource::Prefab(const std::string& name) {
    std::vector<std::string> problems;
    std::string cycle;
    const PrefabTemplate* p = library_->ReadNow(name, cycle);
    if (!p) throw AssetError({"no prefab named \"" + name + "\" (" + library_->FileOf(name) + " not found)"});
    library_->ReadPending();
    library_->CollectProblems({p}, problems);
    if (!problems.empty()) throw AssetError(std::move(problems));
    return library_->Share(p);
}

}  // namespace engine
