// PrefabLibrary: every prefab read so far, kept for the life of the scene source
// so scene loads share them. Each prefab is a Template; the TemplateRef values
// it hands out share ownership of the whole library, so prefabs may name each
// other (a minion that spawns minions) without owning cycles.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/blueprint.h"
#include "engine/scene/template.h"

namespace engine {

class Runtime;

class PrefabTemplate : public Template {
public:
    enum class State { Unread, Reading, Ready, Broken };

    PrefabTemplate(PrefabLibrary& library, std::string name, std::string file)
        : library_(library), name_(std::move(name)), file_(std::move(file)) {}

    const std::string& Name() const override { return name_; }
    glm::quat OwnRotation() const override;
    Entity& Build(Scene& scene, const glm::vec3& position, const glm::quat& rotation) const override;

    const std::string& File() const { return file_; }
    State GetState() const { return state_; }
    const Blueprint& GetBlueprint() const { return blueprint_; }
    const std::vector<std::string>& Problems() const { return problems_; }

private:
    friend class PrefabLibrary;
    PrefabLibrary& library_;
    std::string name_;
    std::string file_;
    State state_ = State::Unread;
    Blueprint blueprint_;
    std::vector<std::string> problems_;
};

class PrefabLibrary : public std::enable_shared_from_this<PrefabLibrary> {
public:
    PrefabLibrary(std::string assetRoot, const ComponentRegistry& registry);
    ~PrefabLibrary();

    const std::string& AssetRoot() const { return assetRoot_; }
    const ComponentRegistry& Registry() const { return registry_; }
    std::string FileOf(const std::string& name) const;

    // The prefab for a template field: read later (by ReadPending), since
    // prefabs may name each other. Null when no such file exists.
    PrefabTemplate* Refer(const std::string& name);
    // The prefab for an instance placed in a file: read now. Null when no such
    // file exists; `cycle` is set when it is being read already (it would
    // contain itself), with the chain of prefabs as text.
    PrefabTemplate* ReadNow(const std::string& name, std::string& cycle);
    // Reads every prefab referred to but not read yet.
    void ReadPending();
    // Problems of the prefabs `uses` needs, directly or through others; each
    // broken prefab's problems once.
    void CollectProblems(const std::vector<const PrefabTemplate*>& uses, std::vector<std::string>& problems) const;

    std::shared_ptr<const Template> Share(const PrefabTemplate* prefab);

    // A private runtime whose scene the reader builds throw-away entities in,
    // to ask real components questions (does this entity carry a Health?).
    Runtime& Scratch();

private:
    PrefabTemplate* Entry(const std::string& name);
    void Read(PrefabTemplate& prefab);

    std::string assetRoot_;
    const ComponentRegistry& registry_;
    std::map<std::string, std::unique_ptr<PrefabTemplate>> prefabs_;
    std::vector<PrefabTemplate*> pending_;
    std::vector<std::string> reading_;  // names being read, outermost first
    std::unique_ptr<Runtime> scratch_;
};

// A name a file may use for a scene or prefab: no empty segment, no "." or
// "..", not absolute.
bool IsSafeAssetName(const std::string& name);

}  // namespace engine
