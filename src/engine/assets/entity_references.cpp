/*
 * Answers two questions about references in a scene or prefab file: which node a name or path
 * means, and whether that entity holds a fitting component. IndexNames records nodes by name and
 * children by parent; Resolve uses those maps for whole-file lookups and scans the node list for
 * lookups inside one prefab instance. CheckComponentReferences works through the queued checks and
 * needs the nodes' component lists to be complete.
 */
#include <unordered_map>

#include "engine/assets/prefab_library.h"
#include "engine/assets/read_problems.h"
#include "engine/assets/scene_file_reader.h"
#include "engine/scene/runtime.h"

namespace engine::reading {

// An entity named by "Name" or "Parent/Child" in this file (with `scope`,
// below that node only). -1, with a problem, when none or several match.
int SceneFileReader::Resolve(const std::string& nameOrPath, const std::string& path, int scope,
                             const std::string& prefabName) {
    // "Parent/Child" becomes "Parent" and "Child". Empty text, a slash at either end and "A//B"
    // each give an empty segment, which is refused below.
    std::vector<std::string> segs;
    {
        size_t start = 0;
        while (true) {
            const size_t slash = nameOrPath.find('/', start);
            segs.push_back(nameOrPath.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
    }
    for (const auto& s : segs) {
        if (s.empty()) {
            Problem(path, Quoted(nameOrPath) + " is not an entity name or a path such as \"Parent/Child\"");
            return -1;
        }
    }
    std::vector<int> matches;
    auto consider = [&](int n) {
        int cur = n;
        bool ok = true;
        // Climbs from the candidate and compares its direct ancestors with the earlier names,
        // right to left. The path may not run through the instance root itself.
        for (int s = static_cast<int>(segs.size()) - 2; s >= 0 && ok; --s) {
            cur = bp_.nodes[cur].parent;
            ok = cur >= 0 && cur != scope && bp_.nodes[cur].name == segs[s];
        }
        if (ok && scope >= 0) {
            bool below = false;
            for (int p = bp_.nodes[cur].parent; p >= 0 && !below; p = bp_.nodes[p].parent) below = p == scope;
            ok = below;
        }
        if (ok) matches.push_back(n);
    };
    // The maps know nothing of scopes, so a scoped lookup scans the list instead.
    if (scope < 0 && !byName_.empty()) {
        // Top down from the first name: a path costs what its own branch holds.
        if (auto it = byName_.find(segs.front()); it != byName_.end()) matches = it->second;
        for (size_t s = 1; s < segs.size() && !matches.empty(); ++s) {
            std::vector<int> next;
            for (int n : matches)
                for (int c : children_[n])
                    if (bp_.nodes[c].name == segs[s]) next.push_back(c);
            matches = std::move(next);
        }
    } else {
        // Nodes below the scope have higher indexes than it, as parents come before children.
        for (int n = scope < 0 ? 0 : scope + 1; n < static_cast<int>(bp_.nodes.size()); ++n)
            if (bp_.nodes[n].name == segs.back()) consider(n);
    }
    const std::string where = scope >= 0 ? "inside this instance of " + Quoted(prefabName) : "in this " + kind_;
    if (matches.empty()) {
        Problem(path, "no entity named " + Quoted(nameOrPath) + " " + where);
        return -1;
    }
    if (matches.size() > 1) {
        Problem(path, Quoted(nameOrPath) + " is ambiguous: " + std::to_string(matches.size()) + " entities " + where +
                          " match it (name them apart, or write a path such as \"Parent/" + segs.back() + "\")");
        return -1;
    }
    return matches.front();
}

// Whether the entity named carries a component of the field's type is asked
// of real components (the field's finder accepts derived types): each entity
// named is made once, with its components, in the library's scratch scene.
void SceneFileReader::CheckComponentReferences() {
    if (checks_.empty()) return;
    Scene& scratch = library_.Scratch().GetScene();
    struct Build {
        Scene& s;
        explicit Build(Scene& scene) : s(scene) { s.BeginBuild("component check"); }
        ~Build() {
            // Cleared before the build ends, so no entity is left in the scratch scene when
            // FinishBuild runs.
            s.Clear();
            s.FinishBuild();
        }
    } build(scratch);
    std::unordered_map<int, Entity*> made;
    for (const ComponentCheck& c : checks_) {
        const BlueprintNode& n = bp_.nodes[c.node];
        Entity*& e = made[c.node];
        if (!e) {
            e = &scratch.CreateEntity(n.name);
            for (const ComponentSetup& setup : n.components) setup.type->add(*e);
        }
        if (c.field->findComponent(*e)) continue;
        // Looked up for the message alone; a type that is not registered reads "has no such
        // component".
        const ComponentType* t = registry_.Find(c.field->componentType);
        Problem(c.path, "entity " + Quoted(n.name) + " has no " + (t ? t->name : std::string("such")) + " component");
    }
}

// Needs the final node list: a node added, renamed or moved afterwards would be missed or confused
// with another.
void SceneFileReader::IndexNames() {
    children_.assign(bp_.nodes.size(), {});
    for (int n = 0; n < static_cast<int>(bp_.nodes.size()); ++n) {
        byName_[bp_.nodes[n].name].push_back(n);
        if (bp_.nodes[n].parent >= 0) children_[bp_.nodes[n].parent].push_back(n);
    }
}

}  // namespace engine::reading
