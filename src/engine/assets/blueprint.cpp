#include "engine/assets/blueprint.h"

#include <algorithm>
#include <cassert>

#include "engine/assets/prefab_library.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

// The casts trust `field.kind`: `p` must point at a live object of exactly that type, and
// `entities` must already hold an entity for each node index a value names.
void Store(const FieldInfo& field, void* p, const FieldValue& v, const std::vector<Entity*>& entities,
           PrefabLibrary& library) {
    switch (field.kind) {
        case FieldKind::Int: *static_cast<int32_t*>(p) = v.i; break;
        case FieldKind::Float: *static_cast<float*>(p) = v.f; break;
        case FieldKind::Bool: *static_cast<bool*>(p) = v.b; break;
        case FieldKind::Text: *static_cast<std::string*>(p) = v.text; break;
        case FieldKind::Vec2: *static_cast<glm::vec2*>(p) = glm::vec2(v.v); break;
        case FieldKind::Vec3: *static_cast<glm::vec3*>(p) = glm::vec3(v.v); break;
        case FieldKind::Color: *static_cast<glm::vec4*>(p) = v.v; break;
        case FieldKind::Enum: field.storeEnum(p, v.i); break;
        case FieldKind::Entity:
            *static_cast<EntityRef*>(p) = v.node >= 0 ? entities[v.node]->Ref() : EntityRef();
            break;
        case FieldKind::Component: {
            // Null only in the validator's build of a file that already has
            // this problem reported; the reference then stays empty.
            Component* target = v.node >= 0 ? field.findComponent(*entities[v.node]) : nullptr;
            // ComponentRef<T> adds no state to its base, so the base is the whole value.
            *static_cast<ComponentRefBase*>(p) = ComponentRefBase(target);
            break;
        }
        case FieldKind::Template:
            *static_cast<TemplateRef*>(p) = TemplateRef{v.prefab ? library.Share(v.prefab) : nullptr};
            break;
        case FieldKind::Asset: static_cast<AssetPath*>(p)->path = v.text; break;
    }
}

// Runs once per setting in stored order, so a prefab's speed of 2 followed by an instance's 5 ends
// as 5.
void Apply(const FieldSetting& s, Component& c, const std::vector<Entity*>& entities, PrefabLibrary& library) {
    const FieldInfo& f = *s.field;
    void* address = f.address(c);
    if (!f.list) {
        Store(f, address, s.values.front(), entities, library);
        return;
    }
    // The size is set before any element's address is taken, because growing a list can move its
    // elements.
    f.resize(address, s.values.size());
    for (size_t i = 0; i < s.values.size(); ++i) Store(f, f.element(address, i), s.values[i], entities, library);
}

}  // namespace

std::vector<Entity*> Instantiate(const Blueprint& bp, Scene& scene, PrefabLibrary& library,
                                 const glm::vec3* rootPosition, const glm::quat* rootRotation) {
    assert(scene.IsBuilding() && "creation callbacks belong to whoever builds the scene");
    const size_t n = bp.nodes.size();
    // Each entity's children and components are known: their lists are made
    // to measure. `firstComponent[i]` is where node i's components start in
    // `components`, whose end is `firstComponent[n]`.
    // A clone is mostly a handful of entities (a crystal, a coin): then both
    // scratch lists live on the stack and a clone costs no heap block of them.
    constexpr size_t kOnStack = 32;
    uint32_t countsOnStack[2 * kOnStack + 1];
    std::vector<uint32_t> countsOnHeap;
    uint32_t* counts = countsOnStack;
    if (n > kOnStack) {
        countsOnHeap.resize(2 * n + 1);
        counts = countsOnHeap.data();
    }
    std::fill(counts, counts + 2 * n + 1, 0u);
    uint32_t* children = counts;
    uint32_t* firstComponent = children + n;
    for (size_t i = 0; i < n; ++i) {
        const BlueprintNode& node = bp.nodes[i];
        if (node.parent >= 0) ++children[size_t(node.parent)];
        firstComponent[i + 1] = firstComponent[i] + uint32_t(node.components.size());
    }
    std::vector<Entity*> entities(n, nullptr);
    for (size_t i = 0; i < n; ++i) {
        const BlueprintNode& node = bp.nodes[i];
        Entity& e = scene.CreateEntity(node.name, node.parent >= 0 ? entities[node.parent] : nullptr);
        e.ReserveChildren(children[i]);
        e.ReserveComponents(node.components.size());
        e.SetTag(node.tag);
        e.SetLocalTransform(i == 0 && rootPosition ? *rootPosition : node.position,
                            i == 0 && rootRotation ? *rootRotation : node.rotation, node.scale);
        entities[i] = &e;
    }
    // Every component exists before any field is set, so references may point forward.
    Component* componentsOnStack[kOnStack];
    std::vector<Component*> componentsOnHeap;
    Component** components = componentsOnStack;
    if (firstComponent[n] > kOnStack) {
        componentsOnHeap.resize(firstComponent[n]);
        components = componentsOnHeap.data();
    }
    for (size_t i = 0, c = 0; i < n; ++i)
        for (const ComponentSetup& setup : bp.nodes[i].components) components[c++] = &setup.type->add(*entities[i]);
    for (size_t i = 0; i < n; ++i) {
        const auto& setups = bp.nodes[i].components;
        for (size_t k = 0; k < setups.size(); ++k)
            for (const FieldSetting& s : setups[k].settings)
                Apply(s, *components[firstComponent[i] + k], entities, library);
    }
    for (size_t i = 0; i < n; ++i)
        if (!bp.nodes[i].active) entities[i]->SetActive(false);
    return entities;
}

}  // namespace engine
