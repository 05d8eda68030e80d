// The reader behind ReadSceneDocument and ReadPrefabDocument, one file per
// step of its pipeline:
//   scene_file_reader.cpp  entities, their names, tags and transforms, and
//                          the order of the steps;
//   prefab_instances.cpp   a "prefab" key: the prefab's tree copied in, its
//                          "overrides", and nested prefabs swapped;
//   component_fields.cpp   components and their fields' values;
//   entity_references.cpp  names and paths to entities, and whether the
//                          entity named has the component a field asks for;
//   read_problems.h        how a problem is worded and where it points.
// Component values are read last, once every entity of the file exists, so a
// reference may name any of them.
#pragma once
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/blueprint.h"

namespace engine {

class PrefabLibrary;
class PrefabTemplate;
class ComponentRegistry;
struct FieldInfo;

namespace reading {

using json = nlohmann::ordered_json;

// Deeper trees than this are a damaged or generated file, not a level; the
// limits keep such input from exhausting the stack or the memory.
inline constexpr int kMaxDepth = 64;
inline constexpr size_t kMaxNodes = 200000;

class SceneFileReader {
public:
    SceneFileReader(const std::string& file, PrefabLibrary& library, Blueprint& out,
                    std::vector<std::string>& problems, const char* kind);

    void ReadScene(const json& doc);
    void ReadPrefab(const json& doc, const std::string& prefabName);

private:
    // A component reference waits until every component of the file is known
    // (an override may add the one it names).
    struct ComponentCheck {
        int node;
        const FieldInfo* field;
        std::string path;
    };

    struct PendingComponents {
        int node;
        const json* list;
        std::string path;
        bool overriding;  // on a prefab instance: change the prefab's component of that type
    };

    // scene_file_reader.cpp
    void Problem(const std::string& path, const std::string& what);
    int AddNode(int parent);
    bool CheckKeys(const json& j, const std::string& path, std::initializer_list<const char*> known, const char* what);
    void ReadName(const json& j, const std::string& path, int node);
    void ReadCommon(const json& j, const std::string& path, int node);
    void QueueComponents(const json& j, const std::string& path, int node, bool overriding);
    void ReadChildren(const json& j, const std::string& path, int node, int depth);
    void ReadEntity(const json& j, const std::string& path, int parent, int depth, const std::string& defaultName);
    void ReadAllComponents();

    // prefab_instances.cpp
    const PrefabTemplate* FindPrefab(const json& pj, const std::string& prefabPath, std::string& prefabName);
    void ReadInstance(const json& j, const std::string& path, int parent, int depth);
    void ReadOverrides(const json& overrides, const std::string& opath, int root, const std::string& prefabName);
    void SwapNestedPrefabs(const json& overrides, const std::string& opath, std::vector<int>& targets);
    bool IsBelow(int node, int ancestor) const;
    void SwapSubtree(int at, const PrefabTemplate& prefab, const std::string& path, std::vector<int>& targets);

    // entity_references.cpp
    int Resolve(const std::string& nameOrPath, const std::string& path, int scope = -1,
                const std::string& prefabName = {});
    void IndexNames();
    void CheckComponentReferences();

    // component_fields.cpp
    void ReadComponent(const json& c, const std::string& path, int node, bool overriding);
    bool ReadField(const FieldInfo& field, const json& v, const std::string& path, FieldSetting& out);
    bool Expected(const FieldInfo& field, const json& v, const std::string& path);
    bool ReadValue(const FieldInfo& field, const json& v, const std::string& path, FieldValue& out);

    const std::string& file_;
    PrefabLibrary& library_;
    const ComponentRegistry& registry_;
    Blueprint& bp_;
    std::vector<std::string>& problems_;
    std::string kind_;
    std::vector<PendingComponents> pending_;
    // Nodes by name, once every node exists (references are read after that).
    std::unordered_map<std::string, std::vector<int>> byName_;
    std::vector<std::vector<int>> children_;
    std::vector<ComponentCheck> checks_;
};

}  // namespace reading
}  // namespace engine
