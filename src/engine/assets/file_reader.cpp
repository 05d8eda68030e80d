/*
 * Parses JSON text and turns a scene or prefab document into a Blueprint. Reader works in two
 * passes over one node list: the first walks the entities depth first, copies in prefab trees and
 * applies overrides, but only queues component lists; the second, ReadAllComponents, indexes the
 * finished nodes and reads the queue, so references may name any entity of the file. References
 * are node indexes, so code that inserts or removes nodes must shift them, and all of that ends
 * before the second pass. Problems are appended to the caller's list, and reading goes on past
 * them where it can.
 */
#include "engine/assets/file_reader.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <unordered_map>

#include "engine/assets/prefab_library.h"
#include "engine/platform/bounded_input.h"
#include "engine/platform/game_math.h"
#include "engine/scene/runtime.h"

namespace engine {

using json = nlohmann::ordered_json;

namespace {

// Deeper trees than this are a damaged or generated file, not a level; the
// limits keep such input from exhausting the stack or the memory.
constexpr int kMaxDepth = 64;
// Counts the nodes of one blueprint, those copied from prefabs included.
constexpr size_t kMaxNodes = 200000;

// Escapes a key for a JSON pointer, so that a slash in it does not look like a path step: the
// override key "Arm/Hand" becomes "Arm~1Hand", and "a~b" becomes "a~0b".
std::string PointerKey(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}
std::string At(const std::string& path, const std::string& key) { return path + "/" + PointerKey(key); }
std::string At(const std::string& path, size_t index) { return path + "/" + std::to_string(index); }

// How a wrong value looks in a message.
std::string Found(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::object: return "an object";
        case json::value_t::array: return "a list of " + std::to_string(v.size());
        case json::value_t::string: {
            std::string s = v.dump();
            // Cuts long text to 48 bytes in all: 44 kept, the opening quote among them, then three
            // dots and a closing quote.
            if (s.size() > 48) s = s.substr(0, 44) + "...\"";
            return "the text " + s;
        }
        default: return v.dump();
    }
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Accepts whole and fractional numbers. One beyond float range, such as 1e39, turns infinite in
// the cast and is refused.
std::optional<float> AsFloat(const json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    const float f = static_cast<float>(d);
    if (!std::isfinite(f)) return std::nullopt;
    return f;
}

// Takes exactly two numbers. One bad element refuses the whole value, so a caller never sees half
// a vector.
std::optional<glm::vec2> AsVec2(const json& v) {
    if (!v.is_array() || v.size() != 2) return std::nullopt;
    glm::vec2 out;
    for (int i = 0; i < 2; ++i) {
        auto f = AsFloat(v[i]);
        if (!f) return std::nullopt;
        out[i] = *f;
    }
    return out;
}

std::optional<glm::vec3> AsVec3(const json& v) {
    if (!v.is_array() || v.size() != 3) return std::nullopt;
    glm::vec3 out;
    for (int i = 0; i < 3; ++i) {
        auto f = AsFloat(v[i]);
        if (!f) return std::nullopt;
        out[i] = *f;
    }
    return out;
}

// Returns -1 for a character that is no hex digit, which the caller must test before using the
// value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A list gives its channels as written, text gives two hex digits per channel, and alpha is 1
// unless given. "#ff8000" becomes 255/255, 128/255 and 0/255, so about (1, 0.5, 0, 1).
std::optional<glm::vec4> AsColour(const json& v) {
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        glm::vec4 out{0, 0, 0, 1};
        for (size_t i = 0; i < v.size(); ++i) {
            auto f = AsFloat(v[i]);
            if (!f) return std::nullopt;
            out[static_cast<int>(i)] = *f;
        }
        return out;
    }
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        // Seven characters are # and three pairs; nine add a pair for alpha. Both leave an even
        // number of digits, so s[i + 1] in the loop stays inside the text.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
        glm::vec4 out{0, 0, 0, 1};
        for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
            const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out[static_cast<int>(c)] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return out;
    }
    return std::nullopt;
}

// A path under assets/<dir>/ as an author writes it: relative, no "..".
bool IsSafeRelativePath(const std::string& p) {
    // A backslash separates folders on Windows, so "..\x" would pass the segment test below as one
    // plain name. A null byte would end the name early wherever it is used as a C string.
    if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos || p.find('\0') != std::string::npos)
        return false;
    std::stringstream ss(p);
    std::string seg;
    // Refuses a path by whole segments: "a//b" and "a/../b" fail, while a name that merely begins
    // with dots, such as "..a", passes.
    while (std::getline(ss, seg, '/'))
        if (seg.empty() || seg == "." || seg == "..") return false;
    // getline yields no empty last segment for "a/", so a trailing slash needs its own test.
    return p.back() != '/';
}

// Reads one document into one blueprint. The queues and the name index are not reset, so a Reader
// serves a single ReadScene or ReadPrefab call. It keeps references to the file name, library,
// blueprint and problem list, and its queue points into the JSON document, so all of these must
// outlive that call.
class Reader {
public:
    Reader(const std::string& file, PrefabLibrary& library, Blueprint& out, std::vector<std::string>& problems,
           const char* kind)
        : file_(file), library_(library), registry_(library.Registry()), bp_(out), problems_(problems), kind_(kind) {}

    // A missing "entities" key is accepted and gives an empty scene. Unknown keys are reported
    // without stopping the read.
    void ReadScene(const json& doc) {
        if (!doc.is_object()) {
            Problem("", "expected a scene: an object {\"entities\": [...]}, found " + Found(doc));
            return;
        }
        for (const auto& [key, value] : doc.items())
            if (key != "entities") Problem(At("", key), "unknown key " + Quoted(key) + " of a scene (known: entities)");
        if (auto it = doc.find("entities"); it != doc.end()) {
            if (!it->is_array()) {
                Problem("/entities", "expected a list of entities, found " + Found(*it));
            } else {
                // Parent -1 makes the entity a root, and nesting depth starts at 0 here.
                for (size_t i = 0; i < it->size(); ++i) ReadEntity((*it)[i], At("/entities", i), -1, 0, "Entity");
            }
        }
        // Runs even when some entities were refused, so component problems show up in the same
        // read.
        ReadAllComponents();
    }

    // A prefab document is itself one entity, so it is read at the empty path. Its default name is
    // the last part of the prefab's: "props/Crate" gives "Crate".
    void ReadPrefab(const json& doc, const std::string& prefabName) {
        const size_t slash = prefabName.rfind('/');
        const std::string rootName = slash == std::string::npos ? prefabName : prefabName.substr(slash + 1);
        ReadEntity(doc, "", -1, 0, rootName);
        // A variant (a prefab file that is an instance of another) is named
        // after its own file too.
        if (doc.is_object() && doc.contains("prefab") && !doc.contains("name") && !bp_.nodes.empty())
            bp_.nodes.front().name = rootName;
        // The rename above has to come first, because the name index is built in this call.
        ReadAllComponents();
    }

private:
    // A component reference waits until every component of the file is known
    // (an override may add the one it names).
    struct ComponentCheck {
        // The node the reference resolved to, not the one that holds the field.
        int node;
        const FieldInfo* field;
        std::string path;
    };

    // A component list put off until every node exists. `node` is a plain index that nothing
    // shifts later, so an entry may be queued only for a node that keeps its place in the list.
    struct PendingComponents {
        int node;
        // Points into the parsed document, which must stay alive and unchanged until
        // ReadAllComponents is done.
        const json* list;
        std::string path;
        bool overriding;  // on a prefab instance: change the prefab's component of that type
    };

    // An empty path stands for the document root and is left out, giving "FILE: what" instead of
    // "FILE: PATH: what".
    void Problem(const std::string& path, const std::string& what) {
        problems_.push_back(file_ + ": " + (path.empty() ? "" : path + ": ") + what);
    }

    // Returns -1 and adds nothing once the blueprint holds kMaxNodes. Adding can reallocate the
    // vector, so hold on to a node's index across this call, not to a reference.
    int AddNode(int parent) {
        if (bp_.nodes.size() >= kMaxNodes) return -1;
        bp_.nodes.emplace_back();
        bp_.nodes.back().parent = parent;
        return static_cast<int>(bp_.nodes.size()) - 1;
    }

    // Looks at keys only, never at their values. A misspelt key is thus reported with the accepted
    // names instead of being ignored.
    bool CheckKeys(const json& j, const std::string& path, std::initializer_list<const char*> known, const char* what) {
        bool ok = true;
        for (const auto& [key, value] : j.items()) {
            bool found = false;
            for (const char* k : known) found = found || key == k;
            if (found) continue;
            ok = false;
            std::vector<std::string> names;
            for (const char* k : known) names.emplace_back(k);
            std::string hint;
            // Extra help for "overrides" on a plain entity or inside another override, where that
            // key is not accepted.
            if (key == "overrides") hint = " (\"overrides\" belongs to a prefab instance, next to \"prefab\")";
            Problem(At(path, key), "unknown key " + Quoted(key) + " of " + what + " (known: " + JoinNames(names) + ")" + hint);
        }
        return ok;
    }

    // "/" separates the names of a path, so a name cannot hold one.
    void ReadName(const json& j, const std::string& path, int node) {
        // Without the key, or with a bad value, the node keeps the name it has: the default for an
        // entity, the prefab's for an instance.
        auto it = j.find("name");
        if (it == j.end()) return;
        if (it->is_string() && !it->get<std::string>().empty() && it->get<std::string>().find('/') == std::string::npos)
            bp_.nodes[node].name = it->get<std::string>();
        else
            Problem(At(path, "name"), "expected a name such as \"Crate\" (without \"/\"), found " + Found(*it));
    }

    // Tag, active flag and transform: only the keys present change the node.
    void ReadCommon(const json& j, const std::string& path, int node) {
        // On an instance the node already holds the prefab's values, and a bad value here is
        // reported and leaves them in place.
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
        // Authors write angles while the node stores a quaternion, so the conversion is done once,
        // at reading, and not for each clone.
        if (auto it = j.find("rotation"); it != j.end()) {
            if (auto v = AsVec3(*it))
                bp_.nodes[node].rotation = EulerToQuat(*v);
            else
                Problem(At(path, "rotation"), "expected Euler angles in degrees [x, y, z], found " + Found(*it));
        }
        // Tries a vector first, then one number for all axes: 2 becomes (2, 2, 2), while [2] fits
        // neither form and is refused.
        if (auto it = j.find("scale"); it != j.end()) {
            if (auto v = AsVec3(*it))
                bp_.nodes[node].scale = *v;
            else if (auto f = AsFloat(*it))
                bp_.nodes[node].scale = glm::vec3(*f);
            else
                Problem(At(path, "scale"), "expected a scale: one number or [x, y, z], found " + Found(*it));
        }
    }

    void QueueComponents(const json& j, const std::string& path, int node, bool overriding) {
        auto it = j.find("components");
        if (it == j.end()) return;
        if (!it->is_array()) {
            Problem(At(path, "components"), "expected a list of components, found " + Found(*it));
            return;
        }
        // Not read now, since its references may name entities further down the file. The path is
        // kept so that later problems still point at the right place.
        pending_.push_back(PendingComponents{node, &*it, At(path, "components"), overriding});
    }

    void ReadChildren(const json& j, const std::string& path, int node, int depth) {
        auto it = j.find("children");
        if (it == j.end()) return;
        if (!it->is_array()) {
            Problem(At(path, "children"), "expected a list of entities, found " + Found(*it));
            return;
        }
        // Each child is added with its whole subtree before the next one, which keeps a subtree
        // contiguous in the node list. SwapSubtree relies on that.
        for (size_t i = 0; i < it->size(); ++i)
            ReadEntity((*it)[i], At(At(path, "children"), i), node, depth + 1, "Entity");
    }

    // Adds the entity before its children, so a parent's index is lower than its children's.
    // `defaultName` serves plain entities; an instance starts from its prefab's name instead.
    void ReadEntity(const json& j, const std::string& path, int parent, int depth, const std::string& defaultName) {
        if (!j.is_object()) {
            Problem(path, "expected an entity: an object such as {\"name\": \"Crate\"}, found " + Found(j));
            return;
        }
        // Top entities have depth 0, so an entity at depth 64 is still read and one at 65 is
        // refused together with its children.
        if (depth > kMaxDepth) {
            Problem(path, "children nested deeper than " + std::to_string(kMaxDepth) + " levels");
            return;
        }
        // Decided before the key check, since an instance accepts a different set of keys.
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
        bp_.nodes[node].name = defaultName;
        ReadName(j, path, node);
        ReadCommon(j, path, node);
        QueueComponents(j, path, node, false);
        ReadChildren(j, path, node, depth);
    }

    // The prefab a "prefab" key names, read now; null, with a problem, when the
    // name is bad, no such file exists or it would contain itself.
    const PrefabTemplate* FindPrefab(const json& pj, const std::string& prefabPath, std::string& prefabName) {
        if (!pj.is_string() || !IsSafeAssetName(pj.get<std::string>())) {
            Problem(prefabPath, "expected a prefab name such as \"Crystal\", found " + Found(pj));
            return nullptr;
        }
        prefabName = pj.get<std::string>();
        std::string cycle;
        // Two failures are told apart: null for a missing file, and a non-empty `cycle` for a
        // prefab that leads back to itself.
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
    void ReadInstance(const json& j, const std::string& path, int parent, int depth) {
        CheckKeys(j, path,
                  {"prefab", "name", "tag", "active", "position", "rotation", "scale", "components", "overrides",
                   "children"},
                  "a prefab instance");
        std::string prefabName;
        const PrefabTemplate* prefab = FindPrefab(j["prefab"], At(path, "prefab"), prefabName);

        // The index the instance's root will get, taken before anything is added; node k of the
        // prefab becomes root + k.
        const int root = static_cast<int>(bp_.nodes.size());
        const Blueprint* inner = prefab ? &prefab->GetBlueprint() : nullptr;
        if (inner && !inner->nodes.empty()) {
            // Tested for the whole tree before copying, so a prefab that does not fit leaves no
            // partial copy behind.
            if (bp_.nodes.size() + inner->nodes.size() > kMaxNodes) {
                Problem(path, "more than " + std::to_string(kMaxNodes) + " entities");
                return;
            }
            bp_.uses.push_back(prefab);
            // The nodes are copied because the prefab's blueprint serves other instances too.
            // Parents and references inside it are shifted: with root 10, node 2 with parent 1
            // becomes node 12 with parent 11. The prefab's own root, whose parent is -1, is hung
            // below this instance's parent.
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
            // The new node gets index `root`, as nothing was added since that was taken.
            if (AddNode(parent) < 0) return;
            const size_t slash = prefabName.rfind('/');
            bp_.nodes[root].name = prefabName.empty()               ? "Entity"
                                   : slash == std::string::npos ? prefabName
                                                                : prefabName.substr(slash + 1);
        }

        // Comes after the copy, so that the instance's own values replace those of the prefab's
        // root.
        ReadName(j, path, root);
        ReadCommon(j, path, root);
        QueueComponents(j, path, root, true);

        if (auto it = j.find("overrides"); it != j.end()) {
            const std::string opath = At(path, "overrides");
            if (!it->is_object()) {
                Problem(opath, "expected an object mapping entity names inside the prefab to changes, found " +
                                   Found(*it));
            } else {
                // Every target is found by the prefab's own names before any
                // override renames one, so the order of the keys never matters.
                std::vector<int> nodes;
                // Gives one entry per key in key order, -1 for a target not found. The loop below
                // walks the keys in the same order and pairs them by position.
                for (const auto& [target, change] : it->items())
                    nodes.push_back(Resolve(target, At(opath, target), root, prefabName));
                // Must follow the lookup, which uses the prefab's names as they were, and precede
                // the changes, which need the shifted indexes. Component lists queued so far
                // belong to this root or to nodes before it, while swaps move only nodes behind
                // the root, so the queued indexes stay right.
                SwapNestedPrefabs(*it, opath, nodes);
                size_t i = 0;
                for (const auto& [target, change] : it->items()) {
                    const std::string tpath = At(opath, target);
                    const int node = nodes[i++];
                    if (!change.is_object()) {
                        Problem(tpath, "expected an object such as {\"components\": [...]}, found " + Found(change));
                        continue;
                    }
                    CheckKeys(change, tpath,
                              {"prefab", "name", "tag", "active", "position", "rotation", "scale", "components"},
                              "an override");
                    // Already reported by Resolve or by the swap step; the keys above were checked
                    // all the same.
                    if (node < 0) continue;
                    ReadName(change, tpath, node);
                    ReadCommon(change, tpath, node);
                    // Queued as overriding, so an entry changes the component the entity already
                    // has, be it from the prefab or from one just swapped in.
                    QueueComponents(change, tpath, node, true);
                }
            }
        }
        // Comes last so that new nodes are appended behind the finished instance. Children added
        // here are therefore not found as override targets.
        ReadChildren(j, path, root, depth);
    }

    // Overrides with a "prefab" key swap what an entity of the instance is made
    // of: its components and children become that prefab's, while the entity
    // keeps its place (name, tag, active flag, transform) and every reference
    // to it. `targets` are the overrides' entities (-1: not found), kept in
    // step as the node list changes; an override of an entity below a swapped
    // one, and a reference into a swapped-out subtree, are problems.
    void SwapNestedPrefabs(const json& overrides, const std::string& opath, std::vector<int>& targets) {
        // Each pair holds the override's position, which also indexes `targets` and `keys`, and
        // the prefab to put in.
        std::vector<std::pair<size_t, const PrefabTemplate*>> swaps;
        size_t i = 0;
        for (const auto& [target, change] : overrides.items()) {
            // Counts skipped overrides too, to stay in step with `targets`.
            const size_t k = i++;
            if (!change.is_object() || !change.contains("prefab")) continue;
            std::string name;
            const PrefabTemplate* prefab = FindPrefab(change["prefab"], At(At(opath, target), "prefab"), name);
            // A missing or empty prefab makes no swap: the entity keeps its content, and the
            // override's other changes are still applied.
            if (!prefab || prefab->GetBlueprint().nodes.empty() || targets[k] < 0) continue;
            swaps.emplace_back(k, prefab);
        }
        if (swaps.empty()) return;
        std::vector<std::string> keys;
        for (const auto& [target, change] : overrides.items()) keys.push_back(target);
        // Every swap is known before any is made, so the order of the keys
        // never matters.
        for (size_t k = 0; k < targets.size(); ++k) {
            // Also drops a swap that lies inside another: of "Arm" and "Arm/Hand", the second is
            // reported and set to -1, whichever is written first. IsBelow finds nothing under a
            // swap already set to -1, but whatever lies there is below the outer swap as well and
            // is caught by that one.
            for (const auto& [s, prefab] : swaps) {
                if (targets[k] < 0 || k == s || !IsBelow(targets[k], targets[s])) continue;
                Problem(At(opath, keys[k]), Quoted(keys[k]) + " lies inside " + Quoted(keys[s]) +
                                                ", which this instance swaps for another prefab");
                targets[k] = -1;
            }
        }
        for (const auto& [s, prefab] : swaps) {
            if (targets[s] < 0) continue;
            // The target is read afresh for each swap, because the swaps before it may have
            // shifted it.
            SwapSubtree(targets[s], *prefab, At(At(opath, keys[s]), "prefab"), targets);
        }
    }

    // Strictly below: a node is not below itself. The climb ends because a parent's index is lower
    // than its child's.
    bool IsBelow(int node, int ancestor) const {
        for (int p = bp_.nodes[node].parent; p >= 0; p = bp_.nodes[p].parent)
            if (p == ancestor) return true;
        return false;
    }

    // Replaces the subtree at `at` (its root stays) by `prefab`'s tree. A
    // subtree is contiguous in the node list (parents before children, each
    // branch whole), so the prefab's nodes go in its place: prefab node k
    // becomes node at + k, and later nodes move by the difference in size.
    void SwapSubtree(int at, const PrefabTemplate& prefab, const std::string& path, std::vector<int>& targets) {
        const std::vector<BlueprintNode>& inner = prefab.GetBlueprint().nodes;
        // `end` becomes the first index behind the subtree. For a subtree of nodes 4 to 6 it is 7;
        // a prefab of five nodes then gives delta 5 - 3 = 2, so the new tree fills 4 to 8 and old
        // node 7 becomes 9.
        int end = at + 1;
        while (end < static_cast<int>(bp_.nodes.size()) && IsBelow(end, at)) ++end;
        const int delta = static_cast<int>(inner.size()) - (end - at);
        // Tested before any change, so a refused swap leaves nodes and targets as they were. A
        // negative delta must not reach the cast to size_t, hence the first condition.
        if (delta > 0 && bp_.nodes.size() + static_cast<size_t>(delta) > kMaxNodes) {
            Problem(path, "more than " + std::to_string(kMaxNodes) + " entities");
            return;
        }
        auto moved = [&](int n) { return n >= end ? n + delta : n; };
        // Renumbers the nodes that stay while the list is still the old one, since the messages
        // below need the names of nodes about to go.
        for (int n = 0; n < static_cast<int>(bp_.nodes.size()); ++n) {
            // The swapped entity's own components and its subtree go.
            if (n >= at && n < end) continue;
            BlueprintNode& node = bp_.nodes[n];
            node.parent = node.parent < 0 ? -1 : moved(node.parent);
            for (ComponentSetup& c : node.components)
                for (FieldSetting& set : c.settings)
                    for (FieldValue& v : set.values) {
                        // `at` itself is outside this range: that entity survives, so references
                        // to it stay as they are.
                        if (v.node > at && v.node < end) {
                            Problem(path, "swapping " + Quoted(bp_.nodes[at].name) + " would remove " +
                                              Quoted(bp_.nodes[v.node].name) + ", which " + Quoted(node.name) +
                                              "'s " + c.type->name + "." + set.field->name + " refers to");
                            // Reset to none, because the old index will belong to an unrelated
                            // node or to none at all.
                            v.node = -1;
                        } else if (v.node >= 0) {
                            v.node = moved(v.node);
                        }
                    }
        }
        // Later swaps and the override loop go on using these indexes. None lies inside the
        // removed part, as SwapNestedPrefabs has set those to -1.
        for (int& t : targets)
            if (t >= 0) t = moved(t);
        std::vector<BlueprintNode> added;
        // The caller passes no empty prefab, so size() - 1 does not wrap around.
        added.reserve(inner.size() - 1);
        for (size_t k = 0; k < inner.size(); ++k) {
            BlueprintNode copy = inner[k];
            for (ComponentSetup& c : copy.components)
                for (FieldSetting& set : c.settings)
                    for (FieldValue& v : set.values)
                        if (v.node >= 0) v.node += at;
            // From the prefab's root only the components are taken; its name, tag, active flag and
            // transform are dropped in favour of the entity's own.
            if (k == 0) {
                bp_.nodes[at].components = std::move(copy.components);
                continue;
            }
            // Shifted like the references above: parent 0, the prefab's root, becomes `at`.
            copy.parent += at;
            added.push_back(std::move(copy));
        }
        // Must come after the renumbering, which worked on old indexes. The range begins behind
        // `at`, so the swapped entity keeps its slot.
        bp_.nodes.erase(bp_.nodes.begin() + at + 1, bp_.nodes.begin() + end);
        bp_.nodes.insert(bp_.nodes.begin() + at + 1, std::make_move_iterator(added.begin()),
                         std::make_move_iterator(added.end()));
        bp_.uses.push_back(&prefab);
    }

    // An entity named by "Name" or "Parent/Child" in this file (with `scope`,
    // below that node only). -1, with a problem, when none or several match.
    int Resolve(const std::string& nameOrPath, const std::string& path, int scope = -1, const std::string& prefabName = {}) {
        // Cuts at each slash, so one name without a slash gives one segment. Empty segments, as in
        // "A/" or "", are kept here so that the test below can refuse them.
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
            // For "Arm/Hand" a candidate named Hand needs a direct parent named Arm; an Arm
            // further up does not count. Reaching the scope node ends the match, so an instance's
            // root cannot be part of a path.
            for (int s = static_cast<int>(segs.size()) - 2; s >= 0 && ok; --s) {
                cur = bp_.nodes[cur].parent;
                ok = cur >= 0 && cur != scope && bp_.nodes[cur].name == segs[s];
            }
            // Testing the topmost matched node is enough: if it lies below the scope, the nodes
            // under it do too.
            if (ok && scope >= 0) {
                bool below = false;
                for (int p = bp_.nodes[cur].parent; p >= 0 && !below; p = bp_.nodes[p].parent) below = p == scope;
                ok = below;
            }
            if (ok) matches.push_back(n);
        };
        // Overrides are resolved while nodes are still being added and the maps are empty, so
        // scoped lookups take the scan below.
        if (scope < 0 && !byName_.empty()) {
            // Top down from the first name: a path costs what its own branch holds.
            if (auto it = byName_.find(segs.front()); it != byName_.end()) matches = it->second;
            // Keeps the children that carry the next name. With two nodes named A of which one has
            // a child B, "A/B" still gives a single match.
            for (size_t s = 1; s < segs.size() && !matches.empty(); ++s) {
                std::vector<int> next;
                for (int n : matches)
                    for (int c : children_[n])
                        if (bp_.nodes[c].name == segs[s]) next.push_back(c);
                matches = std::move(next);
            }
        } else {
            // Starts behind the scope node, because everything below it has a higher index.
            for (int n = scope < 0 ? 0 : scope + 1; n < static_cast<int>(bp_.nodes.size()); ++n)
                if (bp_.nodes[n].name == segs.back()) consider(n);
        }
        const std::string where = scope >= 0 ? "inside this instance of " + Quoted(prefabName) : "in this " + kind_;
        if (matches.empty()) {
            Problem(path, "no entity named " + Quoted(nameOrPath) + " " + where);
            return -1;
        }
        // Taking the first match instead would make a reference depend on the order of entities in
        // the file.
        if (matches.size() > 1) {
            Problem(path, Quoted(nameOrPath) + " is ambiguous: " + std::to_string(matches.size()) + " entities " + where +
                              " match it (name them apart, or write a path such as \"Parent/" + segs.back() + "\")");
            return -1;
        }
        return matches.front();
    }

    // Component values come last: references may name any entity of the file.
    void ReadAllComponents() {
        // The index is built once, here: from this point on no node is added, moved or renamed.
        children_.assign(bp_.nodes.size(), {});
        for (int n = 0; n < static_cast<int>(bp_.nodes.size()); ++n) {
            byName_[bp_.nodes[n].name].push_back(n);
            if (bp_.nodes[n].parent >= 0) children_[bp_.nodes[n].parent].push_back(n);
        }
        // Queue order matters where two lists change one component, because settings appended
        // later win. An instance's own list comes before its overrides.
        for (const PendingComponents& p : pending_) {
            for (size_t i = 0; i < p.list->size(); ++i) ReadComponent((*p.list)[i], At(p.path, i), p.node, p.overriding);
        }
        CheckComponentReferences();
    }

    // Whether the entity named carries a component of the field's type is asked
    // of real components (the field's finder accepts derived types): each entity
    // named is made once, with its components, in the library's scratch scene.
    void CheckComponentReferences() {
        if (checks_.empty()) return;
        Scene& scratch = library_.Scratch().GetScene();
        // Ends the build on each way out, an exception included, so the library's scratch scene is
        // not left in the building state.
        struct Build {
            Scene& s;
            explicit Build(Scene& scene) : s(scene) { s.BeginBuild("component check"); }
            ~Build() {
                s.Clear();
                s.FinishBuild();
            }
        } build(scratch);
        // References to the same node share one entity: a new map entry starts as null, which
        // marks a node not made yet.
        std::unordered_map<int, Entity*> made;
        for (const ComponentCheck& c : checks_) {
            const BlueprintNode& n = bp_.nodes[c.node];
            Entity*& e = made[c.node];
            if (!e) {
                e = &scratch.CreateEntity(n.name);
                // Added without applying any settings, since only the presence of a component is
                // asked.
                for (const ComponentSetup& setup : n.components) setup.type->add(*e);
            }
            if (c.field->findComponent(*e)) continue;
            // Serves the message only; the answer was already given by the field's finder.
            const ComponentType* t = registry_.Find(c.field->componentType);
            Problem(c.path, "entity " + Quoted(n.name) + " has no " + (t ? t->name : std::string("such")) + " component");
        }
    }

    // Ends with one ComponentSetup added to the node or, when overriding, with more settings on an
    // existing one. An early return leaves the node unchanged.
    void ReadComponent(const json& c, const std::string& path, int node, bool overriding) {
        std::string typeName;
        std::string typePath = path;
        if (c.is_string()) {
            typeName = c.get<std::string>();
        } else if (c.is_object()) {
            auto it = c.find("type");
            // Points at the "type" key, so an unknown name is reported at the value that holds it.
            // A bare string has no such key and keeps the entry's own path.
            typePath = At(path, "type");
            if (it == c.end()) {
                Problem(path, "expected a component with a \"type\", such as {\"type\": \"Mover\"}");
                return;
            }
            if (!it->is_string()) {
                Problem(typePath, "expected a component type name, found " + Found(*it));
                return;
            }
            typeName = it->get<std::string>();
        } else {
            Problem(path, "expected a component: a type name such as \"Mover\" or an object {\"type\": \"Mover\", ...}, "
                          "found " + Found(c));
            return;
        }
        const ComponentType* type = registry_.Find(typeName);
        if (!type) {
            Problem(typePath, "unknown component type " + Quoted(typeName));
            return;
        }
        std::vector<FieldSetting> settings;
        if (c.is_object()) {
            for (const auto& [key, value] : c.items()) {
                if (key == "type") continue;
                const FieldInfo* field = type->FindField(key);
                if (!field) {
                    std::vector<std::string> names;
                    for (const auto& f : type->fields) names.push_back(f.name);
                    Problem(At(path, key), "unknown field " + Quoted(key) + " of " + typeName +
                                               (names.empty() ? " (it has no author fields)"
                                                              : " (its fields: " + JoinNames(names) + ")"));
                    continue;
                }
                FieldSetting s;
                s.field = field;
                // Fields are judged one by one, so a bad value drops its own setting and the rest
                // of the component still applies.
                if (ReadField(*field, value, At(path, key), s)) settings.push_back(std::move(s));
            }
        }
        auto& comps = bp_.nodes[node].components;
        if (overriding) {
            for (ComponentSetup& existing : comps) {
                // Compares registry entries, so a component of a derived type does not match and a
                // new component is added beside it.
                if (existing.type == type) {
                    for (auto& s : settings) existing.settings.push_back(std::move(s));
                    return;
                }
            }
        }
        comps.push_back(ComponentSetup{type, std::move(settings)});
    }

    bool ReadField(const FieldInfo& field, const json& v, const std::string& path, FieldSetting& out) {
        if (!field.list) {
            // A plain field has exactly one value, because Apply reads values.front() for it.
            out.values.emplace_back();
            return ReadValue(field, v, path, out.values.back());
        }
        if (!v.is_array()) {
            Problem(path, std::string("expected a list [...], each ") + FieldKindName(field.kind) + ", found " +
                                  Found(v));
            return false;
        }
        bool ok = true;
        // Sized first so that each element is read in place. One bad element makes the result
        // false, and the caller then drops the list as a whole.
        out.values.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) ok = ReadValue(field, v[i], At(path, i), out.values[i]) && ok;
        return ok;
    }

    bool Expected(const FieldInfo& field, const json& v, const std::string& path) {
        Problem(path, std::string("expected ") + FieldKindName(field.kind) + ", found " + Found(v));
        return false;
    }

    // Fills the member of `out` that Store reads for this kind. A false result comes with at least
    // one problem already reported, so callers add none.
    bool ReadValue(const FieldInfo& field, const json& v, const std::string& path, FieldValue& out) {
        // The reference kinds may be left unset with null or "".
        const bool none = v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty());
        switch (field.kind) {
            case FieldKind::Int: {
                constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
                bool ok = false;
                int64_t n = 0;
                // 2147483647 passes and 2147483648 is refused. The cast to int64_t may change a
                // far larger value, but `ok` is false by then and `n` is not used.
                if (v.is_number_unsigned()) {
                    const uint64_t u = v.get<uint64_t>();
                    ok = u <= static_cast<uint64_t>(hi);
                    n = static_cast<int64_t>(u);
                } else if (v.is_number_integer()) {
                    n = v.get<int64_t>();
                    ok = n >= lo && n <= hi;
                } else if (v.is_number_float()) {
                    const double d = v.get<double>();
                    // Testing finiteness and range first keeps the cast below defined; the floor
                    // comparison turns away fractions such as 2.5.
                    ok = std::isfinite(d) && d == std::floor(d) && d >= lo && d <= hi;
                    if (ok) n = static_cast<int64_t>(d);
                }
                if (!ok) {
                    if (v.is_number()) {
                        Problem(path, "expected an integer from -2147483648 to 2147483647, found " + Found(v));
                        return false;
                    }
                    return Expected(field, v, path);
                }
                out.i = static_cast<int32_t>(n);
                return true;
            }
            case FieldKind::Float: {
                auto f = AsFloat(v);
                if (!f) return Expected(field, v, path);
                out.f = *f;
                return true;
            }
            case FieldKind::Bool:
                if (!v.is_boolean()) return Expected(field, v, path);
                out.b = v.get<bool>();
                return true;
            case FieldKind::Text:
                if (!v.is_string()) return Expected(field, v, path);
                out.text = v.get<std::string>();
                return true;
            case FieldKind::Vec2: {
                auto p = AsVec2(v);
                if (!p) return Expected(field, v, path);
                // z and w are padding, as Store takes only the xy part back out.
                out.v = glm::vec4(*p, 0.0f, 0.0f);
                return true;
            }
            case FieldKind::Enum: {
                if (v.is_string()) {
                    const std::string& name = v.get_ref<const std::string&>();
                    for (const auto& [known, value] : field.enumNames) {
                        if (known == name) {
                            out.i = value;
                            return true;
                        }
                    }
                }
                std::vector<std::string> names;
                for (const auto& n : field.enumNames) names.push_back(n.first);
                Problem(path, "expected one of " + JoinNames(names) + ", found " + Found(v));
                return false;
            }
            case FieldKind::Vec3: {
                auto p = AsVec3(v);
                if (!p) return Expected(field, v, path);
                out.v = glm::vec4(*p, 0.0f);
                return true;
            }
            case FieldKind::Color: {
                auto c = AsColour(v);
                if (!c) {
                    Problem(path, "expected a colour [r, g, b], [r, g, b, a] (0 to 1) or \"#rrggbb\", found " + Found(v));
                    return false;
                }
                out.v = *c;
                return true;
            }
            case FieldKind::Entity:
            case FieldKind::Component: {
                // Leaves node at -1 and still counts as a value, so an instance can empty a
                // reference that its prefab fills.
                if (none) return true;
                if (!v.is_string()) return Expected(field, v, path);
                // Looked up without a scope, so entities copied in from prefabs can be named too.
                out.node = Resolve(v.get<std::string>(), path);
                if (out.node >= 0 && field.kind == FieldKind::Component)
                    checks_.push_back(ComponentCheck{out.node, &field, path});
                return out.node >= 0;
            }
            case FieldKind::Template: {
                if (none) return true;
                if (!v.is_string() || !IsSafeAssetName(v.get<std::string>())) return Expected(field, v, path);
                const std::string name = v.get<std::string>();
                const PrefabTemplate* p = library_.Refer(name);
                if (!p) {
                    Problem(path, "no prefab named " + Quoted(name) + " (" + library_.FileOf(name) + " not found)");
                    return false;
                }
                // The library is asked for the prefab here, yet its tree stays out of the node
                // list: the field holds the prefab itself for later cloning.
                bp_.uses.push_back(p);
                out.prefab = p;
                return true;
            }
            case FieldKind::Asset: {
                if (none) return true;
                const std::string dir = library_.AssetRoot() + "/" + field.assetDir;
                if (!v.is_string() || !IsSafeRelativePath(v.get<std::string>())) {
                    Problem(path, "expected a file path inside " + dir + "/ (relative, no \"..\"), found " + Found(v));
                    return false;
                }
                const std::string file = dir + "/" + v.get<std::string>();
                // The error code form returns false on a file system error where the other form
                // would throw out of the whole read.
                std::error_code ec;
                if (!std::filesystem::is_regular_file(file, ec)) {
                    Problem(path, "no asset file " + file);
                    return false;
                }
                out.text = v.get<std::string>();
                return true;
            }
        }
        return Expected(field, v, path);
    }

    const std::string& file_;
    PrefabLibrary& library_;
    const ComponentRegistry& registry_;
    Blueprint& bp_;
    // The caller's list, which is appended to and may already hold problems from elsewhere.
    std::vector<std::string>& problems_;
    // "scene" or "prefab", as it appears in messages.
    std::string kind_;
    // Component lists in the order they were met, read once all nodes exist.
    std::vector<PendingComponents> pending_;
    // Nodes by name, once every node exists (references are read after that).
    std::unordered_map<std::string, std::vector<int>> byName_;
    // Child indexes by node index, filled together with byName_.
    std::vector<std::vector<int>> children_;
    // Component references that already have a node and wait for the test of its components.
    std::vector<ComponentCheck> checks_;
};

}  // namespace

namespace {

// Where the parser is, as a JSON pointer, kept up to date from the parser's
// events; a number that overflows is reported at its path.
class JsonPathTracker {
public:
    // A frame stands for one open object or array. A closing bracket pops its frame, and the
    // container just closed then counts as a finished value of the one around it, hence the call
    // of Next after the pop.
    bool Event(int depth, nlohmann::detail::parse_event_t event, const json& parsed) {
        using E = nlohmann::detail::parse_event_t;
        switch (event) {
            case E::object_start: Enter(false); break;
            case E::array_start: Enter(true); break;
            case E::key:
                if (!frames_.empty()) frames_.back().key = parsed.get<std::string>();
                break;
            case E::object_end:
            case E::array_end:
                if (!frames_.empty()) frames_.pop_back();
                Next();
                break;
            case E::value: Next(); break;
        }
        (void)depth;
        // True keeps the parsed value; false would make the parser discard it.
        return true;
    }
    // For {"entities": [{}, {"x": 1e400}]} the frames are key entities, index 1 and key x, which
    // gives "/entities/1/x". A document that is a single number has no frame and gives "/".
    std::string Path() const {
        std::string out;
        for (const Frame& f : frames_) out += f.array ? "/" + std::to_string(f.index) : "/" + PointerKey(f.key);
        return out.empty() ? "/" : out;
    }

private:
    struct Frame {
        bool array = false;
        size_t index = 0;
        std::string key;
    };
    void Enter(bool array) { frames_.push_back({array, 0, {}}); }
    // The index names the element being read, so it moves on when one is finished. In an object
    // the next key event replaces the key instead.
    void Next() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    }
    std::vector<Frame> frames_;
};

}  // namespace

// Adds exactly one problem when it returns false, for malformed text or for a number out of range.
// parse_error is caught first because it derives from json::exception.
bool ParseJsonText(std::string_view text, const std::string& file, json& doc, std::vector<std::string>& problems) {
    JsonPathTracker where;
    try {
        // The last two arguments turn exceptions on and let the parser skip comments in the file.
        doc = json::parse(
            text.begin(), text.end(),
            [&where](int depth, nlohmann::detail::parse_event_t event, json& parsed) {
                return where.Event(depth, event, parsed);
            },
            true, true);
        return true;
    } catch (const json::parse_error& e) {
        // Line and column of the byte the parser stopped at.
        const size_t stop = e.byte == 0 ? 0 : std::min<size_t>(e.byte - 1, text.size());
        size_t line = 1, column = 1;
        for (size_t i = 0; i < stop; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        // The parser's text begins with its own identifier and usually a position. Both are cut
        // off, since the message below states the position itself; without "column " only the
        // bracketed identifier goes.
        std::string detail = e.what();
        if (size_t c = detail.find("column "); c != std::string::npos) {
            if (size_t colon = detail.find(": ", c); colon != std::string::npos) detail = detail.substr(colon + 2);
        } else if (size_t colon = detail.find("] "); colon != std::string::npos) {
            detail = detail.substr(colon + 2);
        }
        problems.push_back(file + ": malformed JSON at line " + std::to_string(line) + ", column " +
                           std::to_string(column) + ": " + Excerpt(detail, 120));
        return false;
    } catch (const json::exception&) {
        // A number beyond what a double holds (1e400).
        problems.push_back(file + ": " + where.Path() + ": a number too large to use");
        return false;
    }
}

// A failed read adds one problem and leaves `doc` untouched. Otherwise the result and the problems
// are those of ParseJsonText.
bool ParseJsonFile(const std::string& file, json& doc, std::vector<std::string>& problems) {
    std::string text, error;
    if (!ReadBoundedFile(file, kMaxJsonFileBytes, text, error)) {
        problems.push_back(file + ": " + error);
        return false;
    }
    return ParseJsonText(text, file, doc, problems);
}

// `out` is expected to be empty: it is appended to, never cleared, and nodes already in it would
// take part in name lookups.
void ReadSceneDocument(const json& doc, const std::string& file, PrefabLibrary& library, Blueprint& out,
                       std::vector<std::string>& problems) {
    Reader(file, library, out, problems, "scene").ReadScene(doc);
}

void ReadPrefabDocument(const json& doc, const std::string& file, const std::string& prefabName, PrefabLibrary& library,
                        Blueprint& out, std::vector<std::string>& problems) {
    // The Reader lives for this one statement, so the arguments it refers to outlast it.
    Reader(file, library, out, problems, "prefab").ReadPrefab(doc, prefabName);
}

}  // namespace engine
