#include "engine/scene/schema.h"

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
    return "a value";
}

const FieldInfo* ComponentType::FindField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* ComponentType::FindOp(std::string_view n) const {
    for (const auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    for (const auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    for (const auto& t : types_)
        if (t->type == type) return t.get();
    return nullptr;
}

}  // namespace engine
