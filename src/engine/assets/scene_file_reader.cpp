/*
 * Walks a parsed scene or prefab document and fills a blueprint with a flat list of nodes that
 * point to their parents by index. ReadEntity appends a node, sets its plain values and recurses
 * through ReadChildren, while an object with a "prefab" key goes to ReadInstance instead.
 * Component lists are only queued during this walk, and ReadAllComponents reads them once the
 * whole tree exists. A bad value adds a problem and leaves the node's earlier value, so one pass
 * can report many mistakes.
 */
#include "engine/assets/scene_file_reader.h"

#include "engine/assets/file_reader.h"
#include "engine/assets/json_values.h"
#include "engine/assets/prefab_library.h"
#include "engine/assets/read_problems.h"
#include "engine/platform/game_math.h"
#include "engine/scene/runtime.h"

namespace engine::reading {

SceneFileReader::SceneFileReader(const std::string& file, PrefabLibrary& library, Blueprint& out,
                                 std::vector<std::string>& problems, const char* kind)
    : file_(file), library_(library), registry_(library.Registry()), bp_(out), problems_(problems), kind_(kind) {}

// A scene: its entities in order, each with its children and the prefab
// trees it places; then every component.
void SceneFileReader::ReadScene(const json& doc) {
    if (!doc.is_object()) {
        Problem("", "expected a scene: an object {\"entities\": [...]}, found " + Found(doc));
        return;
    }
    // An unknown key is reported but does not stop the entities from being read.
    for (const auto& [key, value] : doc.items())
        if (key != "entities") Problem(At("", key), "unknown key " + Quoted(key) + " of a scene (known: entities)");
    // A scene without "entities" is accepted and simply adds no nodes.
    if (auto it = doc.find("entities"); it != doc.end()) {
        if (!it->is_array()) {
            Problem("/entities", "expected a list of entities, found " + Found(*it));
        } else {
            // Parent -1 marks a top-level node, and depth counts from 0 here.
            for (size_t i = 0; i < it->size(); ++i) ReadEntity((*it)[i], At("/entities", i), -1, 0, "Entity");
        }
    }
    ReadAllComponents();
}

// The document itself is the root entity, hence the empty path. For the prefab "props/Crate" the
// root's default name is "Crate". ReadInstance does not receive that default, so a variant would
// otherwise keep the name copied from the prefab it places.
void SceneFileReader::ReadPrefab(const json& doc, const std::string& prefabName) {
    const size_t slash = prefabName.rfind('/');
    const std::string rootName = slash == std::string::npos ? prefabName : prefabName.substr(slash + 1);
    ReadEntity(doc, "", -1, 0, rootName);
    // A variant (a prefab file that is an instance of another) is named
    // after its own file too.
    if (doc.is_object() && doc.contains("prefab") && !doc.contains("name") && !bp_.nodes.empty())
        bp_.nodes.front().name = rootName;
    ReadAllComponents();
}

void SceneFileReader::Problem(const std::string& path, const std::string& what) {
    // An empty path means the document's root, and its part of the message is then left out.
    problems_.push_back(file_ + ": " + (path.empty() ? "" : path + ": ") + what);
}

// Returns the new node's index, or -1 when the list is full. Callers keep the index rather than a
// reference, because a later append may reallocate the list.
int SceneFileReader::AddNode(int parent) {
    if (bp_.nodes.size() >= kMaxNodes) return -1;
    bp_.nodes.emplace_back();
    bp_.nodes.back().parent = parent;
    return static_cast<int>(bp_.nodes.size()) - 1;
}

// Needs `j` to be an object. Each unknown key gives its own problem, and the result is false if
// there was one; the caller may read on either way.
bool SceneFileReader::CheckKeys(const json& j, const std::string& path, std::initializer_list<const char*> known, const char* what) {
    bool ok = true;
    for (const auto& [key, value] : j.items()) {
        bool found = false;
        for (const char* k : known) found = found || key == k;
        if (found) continue;
        ok = false;
        std::vector<std::string> names;
        for (const char* k : known) names.emplace_back(k);
        std::string hint;
        // Reached where the known keys lack "overrides", as for a plain entity or for an override
        // itself.
        if (key == "overrides") hint = " (\"overrides\" belongs to a prefab instance, next to \"prefab\")";
        Problem(At(path, key), "unknown key " + Quoted(key) + " of " + what + " (known: " + JoinNames(names) + ")" + hint);
    }
    return ok;
}

void SceneFileReader::ReadEntity(const json& j, const std::string& path, int parent, int depth, const std::string& defaultName) {
    if (!j.is_object()) {
        Problem(path, "expected an entity: an object such as {\"name\": \"Crate\"}, found " + Found(j));
        return;
    }
    // Bounds the recursion between ReadEntity and ReadChildren. An entity at exactly kMaxDepth is
    // still read; one level further it is dropped together with its children.
    if (depth > kMaxDepth) {
        Problem(path, "children nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return;
    }
    // Tested before CheckKeys, since an instance accepts a different set of keys.
    if (j.contains("prefab")) {
        ReadInstance(j, path, parent, depth);
        return;
    }
    CheckKeys(j, path, {"name", "tag", "active", "position", "rotation", "scale", "components", "children"},
              "an entity");
    const int node = AddNode(parent);
    if (node < 0) {
        Problem(path, "more than " + std::to_string(kMaxNodes) + " entities");
        return;
    }
    // The default goes in first, so a missing or refused name still leaves the node with one.
    bp_.nodes[node].name = defaultName;
    ReadName(j, path, node);
    ReadCommon(j, path, node);
    QueueComponents(j, path, node, false);
    // Children are appended straight after their parent, each branch whole. SwapSubtree relies on
    // this order to find a subtree as one contiguous range.
    ReadChildren(j, path, node, depth);
}

// "/" separates the names of a path, so a name cannot hold one.
void SceneFileReader::ReadName(const json& j, const std::string& path, int node) {
    // A missing key is no problem: the node keeps its default name, or the prefab's name when this
    // reads an instance or an override.
    auto it = j.find("name");
    if (it == j.end()) return;
    if (it->is_string() && !it->get<std::string>().empty() && it->get<std::string>().find('/') == std::string::npos)
        bp_.nodes[node].name = it->get<std::string>();
    else
        Problem(At(path, "name"), "expected a name such as \"Crate\" (without \"/\"), found " + Found(*it));
}

// Tag, active flag and transform: only the keys present change the node.
void SceneFileReader::ReadCommon(const json& j, const std::string& path, int node) {
    if (auto it = j.find("tag"); it != j.end()) {
        if (it->is_string() && !it->get<std::string>().empty())
            bp_.nodes[node].tag = it->get<std::string>();
        else
            Problem(At(path, "tag"), "expected a tag such as \"Jewel\", found " + Found(*it));
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean())
            bp_.nodes[node].active = it->get<bool>();
        else
            Problem(At(path, "active"), "expected true or false, found " + Found(*it));
    }
    if (auto it = j.find("position"); it != j.end()) {
        if (auto v = AsVec3(*it))
            bp_.nodes[node].position = *v;
        else
            Problem(At(path, "position"), "expected a position [x, y, z], found " + Found(*it));
    }
    // The file holds degrees for people to edit, while the node stores a quaternion.
    if (auto it = j.find("rotation"); it != j.end()) {
        if (auto v = AsVec3(*it))
            bp_.nodes[node].rotation = EulerToQuat(*v);
        else
            Problem(At(path, "rotation"), "expected Euler angles in degrees [x, y, z], found " + Found(*it));
    }
    if (auto it = j.find("scale"); it != j.end()) {
        // The list form is tried first; a single number fails AsVec3 and is then used for all
        // three axes, so 2 becomes (2, 2, 2).
        if (auto v = AsVec3(*it))
            bp_.nodes[node].scale = *v;
        else if (auto f = AsFloat(*it))
            bp_.nodes[node].scale = glm::vec3(*f);
        else
            Problem(At(path, "scale"), "expected a scale: one number or [x, y, z], found " + Found(*it));
    }
}

void SceneFileReader::QueueComponents(const json& j, const std::string& path, int node, bool overriding) {
    auto it = j.find("components");
    if (it == j.end()) return;
    if (!it->is_array()) {
        Problem(At(path, "components"), "expected a list of components, found " + Found(*it));
        return;
    }
    // The queue holds a pointer into the document, which must therefore stay alive and unchanged
    // until ReadAllComponents is done. The node index must be final too: ReadOverrides swaps
    // nested prefabs before it queues the overrides' components, and an instance's children are
    // read after that.
    pending_.push_back(PendingComponents{node, &*it, At(path, "components"), overriding});
}

void SceneFileReader::ReadChildren(const json& j, const std::string& path, int node, int depth) {
    auto it = j.find("children");
    if (it == j.end()) return;
    if (!it->is_array()) {
        Problem(At(path, "children"), "expected a list of entities, found " + Found(*it));
        return;
    }
    // The third child of the first entity gets the path /entities/0/children/2. A child that is
    // refused does not stop its siblings from being read.
    for (size_t i = 0; i < it->size(); ++i)
        ReadEntity((*it)[i], At(At(path, "children"), i), node, depth + 1, "Entity");
}

// Component values come last: references may name any entity of the file.
void SceneFileReader::ReadAllComponents() {
    // Names are indexed only now, because instances, overrides and prefab variants can still
    // rename nodes during the walk.
    IndexNames();
    // Lists are read in the order they were queued: an instance's own list, then those of its
    // overrides, then those of its children.
    for (const PendingComponents& p : pending_) {
        for (size_t i = 0; i < p.list->size(); ++i) ReadComponent((*p.list)[i], At(p.path, i), p.node, p.overriding);
    }
    CheckComponentReferences();
}

}  // namespace engine::reading

namespace engine {

void ReadSceneDocument(const nlohmann::ordered_json& doc, const std::string& file, PrefabLibrary& library,
                       Blueprint& out, std::vector<std::string>& problems) {
    // The reader lives for this one call, so its queued pointers into `doc` do not outlast the
    // document.
    reading::SceneFileReader(file, library, out, problems, "scene").ReadScene(doc);
}

void ReadPrefabDocument(const nlohmann::ordered_json& doc, const std::string& file, const std::string& prefabName,
                        PrefabLibrary& library, Blueprint& out, std::vector<std::string>& problems) {
    // Nodes and problems go straight into the caller's `out` and `problems`; there is no return
    // value, so look for new problems to learn whether reading succeeded.
    reading::SceneFileReader(file, library, out, problems, "prefab").ReadPrefab(doc, prefabName);
}

}  // namespace engine
