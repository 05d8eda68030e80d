/*
 * Turns the component entries of a scene or prefab file into checked ComponentSetups on blueprint
 * nodes. ReadComponent finds the type in the registry, ReadField decides between one value and a
 * list, and ReadValue checks a value against the field's kind and stores it in the FieldValue
 * member Instantiate reads for that kind. A bad value becomes a Problem and reading goes on, so
 * one pass can report many. References go through Resolve, which looks names up among the file's
 * nodes, so the node list must be final before components are read.
 */
#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/assets/json_values.h"
#include "engine/assets/prefab_library.h"
#include "engine/assets/read_problems.h"
#include "engine/assets/scene_file_reader.h"
#include "engine/scene/runtime.h"

namespace engine::reading {

// A bare string means the type with no settings: "Mover" equals {"type": "Mover"}. A problem with
// the type drops the whole entry, while a bad or unknown field costs that field alone. `node` must
// be a valid index into the blueprint's node list.
void SceneFileReader::ReadComponent(const json& c, const std::string& path, int node, bool overriding) {
    std::string typeName;
    std::string typePath = path;
    if (c.is_string()) {
        typeName = c.get<std::string>();
    } else if (c.is_object()) {
        auto it = c.find("type");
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
    // Gathered aside first because the settings end in one of two places: behind those of a
    // component the prefab already has, or in a new component.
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
            // A field with a bad value is left out, so the component keeps its default or, on an
            // instance, the prefab's setting.
            if (ReadField(*field, value, At(path, key), s)) settings.push_back(std::move(s));
        }
    }
    auto& comps = bp_.nodes[node].components;
    // An instance changes the first component of exactly this type. New settings go behind the
    // prefab's and Instantiate applies them in order: speed 2 from the prefab and 5 from here ends
    // as 5. Fields not named here keep the prefab's value.
    if (overriding) {
        for (ComponentSetup& existing : comps) {
            if (existing.type == type) {
                for (auto& s : settings) existing.settings.push_back(std::move(s));
                return;
            }
        }
    }
    // Reached for plain entities, where two entries of one type give two components, and for an
    // instance whose prefab has no component of this type, where the entry adds one.
    comps.push_back(ComponentSetup{type, std::move(settings)});
}

// False tells the caller to drop the setting. An empty list [] is a valid value and sets the field
// to no elements.
bool SceneFileReader::ReadField(const FieldInfo& field, const json& v, const std::string& path, FieldSetting& out) {
    if (!field.list) {
        out.values.emplace_back();
        return ReadValue(field, v, path, out.values.back());
    }
    if (!v.is_array()) {
        Problem(path, std::string("expected a list [...], each ") + FieldKindName(field.kind) + ", found " +
                              Found(v));
        return false;
    }
    bool ok = true;
    out.values.resize(v.size());
    // ReadValue stands before `&& ok` so that elements after a bad one are still read and
    // reported.
    for (size_t i = 0; i < v.size(); ++i) ok = ReadValue(field, v[i], At(path, i), out.values[i]) && ok;
    return ok;
}

// Returns false in each case, so a caller can report a mismatch and fail in one statement.
bool SceneFileReader::Expected(const FieldInfo& field, const json& v, const std::string& path) {
    Problem(path, std::string("expected ") + FieldKindName(field.kind) + ", found " + Found(v));
    return false;
}

bool SceneFileReader::ReadValue(const FieldInfo& field, const json& v, const std::string& path, FieldValue& out) {
    // The reference kinds may be left unset with null or "".
    const bool none = v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty());
    switch (field.kind) {
        case FieldKind::Int: {
            constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
            bool ok = false;
            int64_t n = 0;
            // Unsigned is tested first because is_number_integer is true for unsigned values too.
            // Comparing as uint64_t catches a number such as 4294967295 before the narrowing to
            // int32_t.
            if (v.is_number_unsigned()) {
                const uint64_t u = v.get<uint64_t>();
                ok = u <= static_cast<uint64_t>(hi);
                n = static_cast<int64_t>(u);
            } else if (v.is_number_integer()) {
                n = v.get<int64_t>();
                ok = n >= lo && n <= hi;
            } else if (v.is_number_float()) {
                const double d = v.get<double>();
                // A whole number written as 3.0 or 2e3 counts as an integer, 2.5 does not. The
                // range is checked before the cast, since converting an out-of-range double is
                // undefined.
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
            // Reached when the value is not text or matches no name exactly, letter case included.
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
            // Success with node left at -1: the setting is kept, so on an instance null clears a
            // reference the prefab had set.
            if (none) return true;
            if (!v.is_string()) return Expected(field, v, path);
            out.node = Resolve(v.get<std::string>(), path);
            // Only the entity is settled here. Its components are asked about later, because an
            // entry not yet read may still add the one needed.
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
            // Recorded as a prefab this blueprint needs, although none of its nodes are copied in.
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
            // With an error code is_regular_file answers false instead of throwing, so an
            // inaccessible path is reported like a missing file. The text stored below stays
            // relative to the asset directory.
            std::error_code ec;
            if (!std::filesystem::is_regular_file(file, ec)) {
                Problem(path, "no asset file " + file);
                return false;
            }
            out.text = v.get<std::string>();
            return true;
        }
    }
    // Reached for a field kind that none of the cases handle.
    return Expected(field, v, path);
}

}  // namespace engine::reading
