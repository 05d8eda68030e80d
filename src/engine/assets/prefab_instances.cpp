#include "engine/assets/prefab_library.h"
#include "engine/assets/read_problems.h"
#include "engine/assets/scene_file_reader.h"
#include "engine/scene/runtime.h"

namespace engine::reading {

// The prefab a "prefab" key names, read now; null, with a problem, when the
// name is bad, no such file exists or it would contain itself.
const PrefabTemplate* SceneFileReader::FindPrefab(const json& pj, const std::string& prefabPath, std::string& prefabName) {
    if (!pj.is_string() || !IsSafeAssetName(pj.get<std::string>())) {
        Problem(prefabPath, "expected a prefab name such as \"Crystal\", found " + Found(pj));
        return nullptr;
    }
    prefabName = pj.get<std::string>();
    std::string cycle;
    const PrefabTemplate* prefab = library_.ReadNow(prefabName, cycle);
    if (!prefab) {
        Problem(prefabPath,
                "no prefab named " + Quoted(prefabName) + " (" + library_.FileOf(prefabName) + " not found)");
        return nullptr;
    }
    if (!cycle.empty()) {
        Problem(prefabPath, "prefab " + Quoted(prefabName) + " would contain itself: " + cycle);
        return nullptr;
    }
    return prefab;
}

// A prefab placed in this file: the prefab's tree, then whatever the
// instance says on top of it.
void SceneFileReader::ReadInstance(const json& j, const std::string& path, int parent, int depth) {
    CheckKeys(j, path,
              {"prefab", "name", "tag", "active", "position", "rotation", "scale", "components", "overrides",
               "children"},
              "a prefab instance");
    std::string prefabName;
    const PrefabTemplate* prefab = FindPrefab(j["prefab"], At(path, "prefab"), prefabName);

    const int root = static_cast<int>(bp_.nodes.size());
    const Blueprint* inner = prefab ? &prefab->GetBlueprint() : nullptr;
    if (inner && !inner->nodes.empty()) {
        if (bp_.nodes.size() + inner->nodes.size() > kMaxNodes) {
            Problem(path, "more than " + std::to_string(kMaxNodes) + " entities");
            return;
        }
        bp_.uses.push_back(prefab);
        for (const BlueprintNode& n : inner->nodes) {
            bp_.nodes.push_back(n);
            BlueprintNode& copy = bp_.nodes.back();
            copy.parent = n.parent < 0 ? parent : n.parent + root;
            for (ComponentSetup& c : copy.components)
                for (FieldSetting& s : c.settings)
                    for (FieldValue& v : s.values)
                        if (v.node >= 0) v.node += root;
        }
    } else {
        // A stand-in keeps the instance's name, so references to it do not
        // add a second problem to the one above.
        if (prefab) bp_.uses.push_back(prefab);
        if (AddNode(parent) < 0) return;
        const size_t slash = prefabName.rfind('/');
        bp_.nodes[root].name = prefabName.empty()               ? "Entity"
                               : slash == std::string::npos ? prefabName
                                                            : prefabName.substr(slash + 1);
    }

    ReadName(j, path, root);
    ReadCommon(j, path, root);
    QueueComponents(j, path, root, true);

    if (auto it = j.find("overrides"); it != j.end()) ReadOverrides(*it, At(path, "overrides"), root, prefabName);
    ReadChildren(j, path, root, depth);
}

// "overrides": changes to entities of the instance's prefab tree, found by
// the names they have inside the prefab.
void SceneFileReader::ReadOverrides(const json& overrides, const std::string& opath, int root,
                                    const std::string& prefabName) {
    if (!overrides.is_object()) {
        Problem(opath, "expected an object mapping entity names inside the prefab to changes, found " +
                           Found(overrides));
        return;
    }
    // Every target is found by the prefab's own names before any override
    // renames one, so the order of the keys never matters.
    std::vector<int> nodes;
    for (const auto& [target, change] : overrides.items())
        nodes.push_back(Resolve(target, At(opath, target), root, prefabName));
    SwapNestedPrefabs(overrides, opath, nodes);
    size_t i = 0;
    for (const auto& [target, change] : overrides.items()) {
        const std::string tpath = At(opath, target);
        const int node = nodes[i++];
        if (!change.is_object()) {
            Problem(tpath, "expected an object such as {\"components\": [...]}, found " + Found(change));
            continue;
        }
        CheckKeys(change, tpath, {"prefab", "name", "tag", "active", "position", "rotation", "scale", "components"},
                  "an override");
        if (node < 0) continue;
        ReadName(change, tpath, node);
        ReadCommon(change, tpath, node);
        QueueComponents(change, tpath, node, true);
    }
}

// Overrides with a "prefab" key swap what an entity of the instance is made
// of: its components and children become that prefab's, while the entity
// keeps its place (name, tag, active flag, transform) and every reference
// to it. `targets` are the overrides' entities (-1: not found), kept in
// step as the node list changes; an override of an entity below a swapped
// one, and a reference into a swapped-out subtree, are problems.
void SceneFileReader::SwapNestedPrefabs(const json& overrides, const std::string& opath, std::vector<int>& targets) {
    std::vector<std::pair<size_t, const PrefabTemplate*>> swaps;
    size_t i = 0;
    for (const auto& [target, change] : overrides.items()) {
        const size_t k = i++;
        if (!change.is_object() || !change.contains("prefab")) continue;
        std::string name;
        const PrefabTemplate* prefab = FindPrefab(change["prefab"], At(At(opath, target), "prefab"), name);
        if (!prefab || prefab->GetBlueprint().nodes.empty() || targets[k] < 0) continue;
        swaps.emplace_back(k, prefab);
    }
    if (swaps.empty()) return;
    std::vector<std::string> keys;
    for (const auto& [target, change] : overrides.items()) keys.push_back(target);
    // Every swap is known before any is made, so the order of the keys
    // never matters.
    for (size_t k = 0; k < targets.size(); ++k) {
        for (const auto& [s, prefab] : swaps) {
            if (targets[k] < 0 || k == s || !IsBelow(targets[k], targets[s])) continue;
            Problem(At(opath, keys[k]), Quoted(keys[k]) + " lies inside " + Quoted(keys[s]) +
                                            ", which this instance swaps for another prefab");
            targets[k] = -1;
        }
    }
    for (const auto& [s, prefab] : swaps) {
        if (targets[s] < 0) continue;
        SwapSubtree(targets[s], *prefab, At(At(opath, keys[s]), "prefab"), targets);
    }
}

bool SceneFileReader::IsBelow(int node, int ancestor) const {
    for (int p = bp_.nodes[node].parent; p >= 0; p = bp_.nodes[p].parent)
        if (p == ancestor) return true;
    return false;
}

// Replaces the subtree at `at` (its root stays) by `prefab`'s tree. A
// subtree is contiguous in the node list (parents before children, each
// branch whole), so the prefab's nodes go in its place: prefab node k
// becomes node at + k, and later nodes move by the difference in size.
void SceneFileReader::SwapSubtree(int at, const PrefabTemplate& prefab, const std::string& path, std::vector<int>& targets) {
    const std::vector<BlueprintNode>& inner = prefab.GetBlueprint().nodes;
    int end = at + 1;
    while (end < static_cast<int>(bp_.nodes.size()) && IsBelow(end, at)) ++end;
    const int delta = static_cast<int>(inner.size()) - (end - at);
    if (delta > 0 && bp_.nodes.size() + static_cast<size_t>(delta) > kMaxNodes) {
        Problem(path, "more than " + std::to_string(kMaxNodes) + " entities");
        return;
    }
    auto moved = [&](int n) { return n >= end ? n + delta : n; };
    for (int n = 0; n < static_cast<int>(bp_.nodes.size()); ++n) {
        // The swapped entity's own components and its subtree go.
        if (n >= at && n < end) continue;
        BlueprintNode& node = bp_.nodes[n];
        node.parent = node.parent < 0 ? -1 : moved(node.parent);
        for (ComponentSetup& c : node.components)
            for (FieldSetting& set : c.settings)
                for (FieldValue& v : set.values) {
                    if (v.node > at && v.node < end) {
                        Problem(path, "swapping " + Quoted(bp_.nodes[at].name) + " would remove " +
                                          Quoted(bp_.nodes[v.node].name) + ", which " + Quoted(node.name) +
                                          "'s " + c.type->name + "." + set.field->name + " refers to");
                        v.node = -1;
                    } else if (v.node >= 0) {
                        v.node = moved(v.node);
                    }
                }
    }
    for (int& t : targets)
        if (t >= 0) t = moved(t);
    std::vector<BlueprintNode> added;
    added.reserve(inner.size() - 1);
    for (size_t k = 0; k < inner.size(); ++k) {
        BlueprintNode copy = inner[k];
        for (ComponentSetup& c : copy.components)
            for (FieldSetting& set : c.settings)
                for (FieldValue& v : set.values)
                    if (v.node >= 0) v.node += at;
        if (k == 0) {
            bp_.nodes[at].components = std::move(copy.components);
            continue;
        }
        copy.parent += at;
        added.push_back(std::move(copy));
    }
    bp_.nodes.erase(bp_.nodes.begin() + at + 1, bp_.nodes.begin() + end);
    bp_.nodes.insert(bp_.nodes.begin() + at + 1, std::make_move_iterator(added.begin()),
                     std::make_move_iterator(added.end()));
    bp_.uses.push_back(&prefab);
}

}  // namespace engine::reading
