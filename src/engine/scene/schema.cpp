/*
 * Checks the components of a scene against the rules their schemas declare, gathers the asset
 * paths they hold, and finds component types, fields and operations by name or C++ type. The
 * scene-wide functions walk the live entities, look up each component's type in the runtime's
 * registry and pass over components that have none. Field memory is reached as untyped pointers
 * through the accessors the schema stored, so which accessor may be called depends on the field's
 * kind.
 */
#include "engine/scene/schema.h"

#include <algorithm>
#include <sstream>
#include <unordered_set>

#include "engine/scene/component.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"

namespace engine {

const char* FieldKindName(FieldKind k) {
    switch (k) {
        case FieldKind::Int: return "an integer";
        case FieldKind::Float: return "a number";
        case FieldKind::Bool: return "true or false";
        case FieldKind::Text: return "a text";
        case FieldKind::Vec2: return "two numbers [x, y]";
        case FieldKind::Vec3: return "three numbers [x, y, z]";
        case FieldKind::Color: return "a colour [r, g, b] or [r, g, b, a]";
        case FieldKind::Enum: return "one of the field's names";
        case FieldKind::Entity: return "the name of an entity of this scene";
        case FieldKind::Component: return "the name of an entity carrying the component";
        case FieldKind::Template: return "the name of a prefab";
        case FieldKind::Asset: return "an asset path";
    }
    // Reached only by a value outside the enumerators; with no default case, a compiler can warn
    // when a new kind lacks its phrase.
    return "a value";
}

namespace {

std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

void FieldProblems(const ComponentType& type, Component& c, std::vector<std::string>& problems) {
    const std::string who = "\"" + c.GetEntity().UniqueName() + "\": " + type.name + ".";
    for (const FieldInfo& f : type.fields) {
        // A field without a rule may have no isSet or number accessor, so it is left before either
        // is called.
        if (!f.required && !f.atLeast && f.allowed.empty()) continue;
        const std::string because = f.why.empty() ? "" : " (" + f.why + ")";
        void* at = f.address(c);
        // Schema refuses AtLeast and OneOf on lists, so a list that gets here is a required one
        // and an empty list breaks its rule. With three entries and the second unset, the line
        // names "[1]".
        if (f.list) {
            const size_t n = f.count(at);
            if (n == 0) problems.push_back(who + f.name + " lists nothing" + because);
            for (size_t i = 0; i < n; ++i)
                if (!f.isSet(f.element(at, i)))
                    problems.push_back(who + f.name + "[" + std::to_string(i) + "] is not set" + because);
            continue;
        }
        if (f.required && !f.isSet(at)) problems.push_back(who + f.name + " is not set" + because);
        // Equality passes: with a least value of 1, 1 is accepted and 0 is reported.
        if (f.atLeast && f.number(at) < *f.atLeast)
            problems.push_back(who + f.name + " is " + Number(f.number(at)) + "; it must be at least " +
                               Number(*f.atLeast) + because);
        if (!f.allowed.empty()) {
            // OneOf accepts only single text fields, which is what makes this cast valid. A
            // required text left empty can get two lines, one from here and one from the check
            // above.
            const std::string& value = *static_cast<const std::string*>(at);
            if (std::find(f.allowed.begin(), f.allowed.end(), value) == f.allowed.end()) {
                std::string names;
                for (const std::string& a : f.allowed) names += (names.empty() ? "" : ", ") + a;
                problems.push_back(who + f.name + " is \"" + value + "\"; it must be one of " + names + because);
            }
        }
    }
}

void CheckSchemaFields(const Scene& scene, std::vector<std::string>& problems) {
    const ComponentRegistry& types = scene.GetRuntime().Types();
    scene.ForEachEntity([&](Entity& e) {
        for (const auto& c : e.Components())
            if (const ComponentType* type = types.TypeOf(*c)) FieldProblems(*type, *c, problems);
    });
}

std::vector<std::string> AssetsNamed(const Scene& scene, std::string_view dir) {
    const ComponentRegistry& types = scene.GetRuntime().Types();
    std::vector<std::string> named;
    std::unordered_set<std::string> seen;
    auto add = [&](const AssetPath* a) {
        // The set tells whether a path is new while the vector keeps the order of first sight: a,
        // b, a gives a, b.
        if (a && !a->empty() && seen.insert(a->path).second) named.push_back(a->path);
    };
    scene.ForEachEntity([&](Entity& e) {
        for (const auto& c : e.Components()) {
            const ComponentType* type = types.TypeOf(*c);
            if (!type) continue;
            for (const FieldInfo& f : type->fields) {
                if (f.kind != FieldKind::Asset || f.assetDir != dir || !f.asset) continue;
                void* at = f.address(*c);
                if (!f.list) {
                    add(f.asset(at));
                    continue;
                }
                for (size_t i = 0, n = f.count(at); i < n; ++i) add(f.asset(f.element(at, i)));
            }
        }
    });
    return named;
}

const FieldInfo* ComponentType::FindField(std::string_view n) const {
    // The result points into the vector, so adding a field afterwards can leave it dangling.
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* ComponentType::FindOp(std::string_view n) const {
    for (const auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

void ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    // Checked before the push, so a refused type leaves the registry as it was. Types are held by
    // pointer, so those already handed out stay valid as the vector grows.
    if (Find(type->name)) throw std::logic_error("the component type \"" + type->name + "\" is registered twice");
    types_.push_back(std::move(type));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    for (const auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    // Matches the exact type: an unregistered class derived from a registered one is not found.
    for (const auto& t : types_)
        if (t->type == type) return t.get();
    return nullptr;
}

}  // namespace engine
