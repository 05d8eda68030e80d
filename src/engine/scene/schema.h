// Component reflection: each component type describes its author fields and
// its named operations once, in a static Describe(Schema<T>&). The scene
// loader, button and animation-event binding, scripts and the validator all
// read the resulting ComponentType.
//
//   static void Describe(Schema<Crystal>& s) {
//       s.Field("spinSpeed", &Crystal::spinSpeed);
//       s.Field("spin", &Crystal::spin, kSpinNames);  // an enum: its names
//       s.Op("Collect", &Crystal::Collect);
//   }
//
// A field may say what a scene must give it, where it is declared; the
// validator checks every component of every scene against it (FieldProblems):
//
//       s.Field("door", &Switch::door).Required("the door it opens");
//       s.Field("hp", &Boss::hp).AtLeast(1, "a boss with no health is beaten");
//       s.Field("align", &Label::align).OneOf({"Left", "Center", "Right"});
//
// Required: a reference, asset or text is set; a list has an entry and every
// entry is set. AtLeast: a number is no smaller. OneOf: a text is one of those.
//
// An enum field is written in files as one of its names and stored as the
// value the name stands for; a name that is not in its table is a load error
// with the field's JSON path, so an enum field never holds an unknown value.
//
//   enum class Spin : int32_t { Still, Slow, Fast };
//   inline constexpr std::array<EnumName<Spin>, 3> kSpinNames{{
//       {"Still", Spin::Still}, {"Slow", Spin::Slow}, {"Fast", Spin::Fast}}};
#pragma once
#include <array>
#include <concepts>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/entity.h"
#include "engine/scene/handle.h"
#include "engine/scene/template.h"

namespace engine {

class Scene;

// A reference to a file under assets/<dir>/, kept as the path the author wrote
// (relative to that folder). The services that use it resolve it.
struct AssetPath {
    std::string path;
    bool empty() const { return path.empty(); }
};
template <class Tag>
struct Asset : AssetPath {};

enum class FieldKind { Int, Float, Bool, Text, Vec2, Vec3, Color, Enum, Entity, Component, Template, Asset };
const char* FieldKindName(FieldKind k);

// One name of an enum field and the value it stands for.
template <class E>
struct EnumName {
    std::string_view name;
    E value;
};

// The value a name stands for in `names`, or nothing.
template <class E, size_t N>
constexpr std::optional<E> EnumValueOf(const std::array<EnumName<E>, N>& names, std::string_view name) {
    for (const auto& n : names)
        if (n.name == name) return n.value;
    return std::nullopt;
}
// The name of `value` in `names` ("" when it has none).
template <class E, size_t N>
constexpr std::string_view EnumNameOf(const std::array<EnumName<E>, N>& names, E value) {
    for (const auto& n : names)
        if (n.value == value) return n.name;
    return {};
}

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    bool list = false;
    // Component references: the expected type and a finder on an entity.
    std::type_index componentType = typeid(void);
    std::function<Component*(Entity&)> findComponent;
    // Asset references: the folder under assets/ the path is relative to,
    // and the path an element holds.
    std::string assetDir;
    std::function<const AssetPath*(const void*)> asset;
    // Enums: the names an author may write, with the values they stand for,
    // and how a value is stored into the field.
    std::vector<std::pair<std::string, int32_t>> enumNames;
    std::function<void(void*, int32_t)> storeEnum;
    // Address of the field (a std::vector<...> for lists) inside a component.
    std::function<void*(Component&)> address;
    // Lists: resize the vector, address of element i.
    std::function<void(void*, size_t)> resize;
    std::function<void*(void*, size_t)> element;
    std::function<size_t(const void*)> count;

    // What a scene must give the field (see Schema::Required and the rest);
    // `why` is shown with any problem.
    bool required = false;
    std::optional<double> atLeast;
    std::vector<std::string> allowed;
    std::string why;
    // Whether a value (one element, for lists) is set, for references,
    // assets and texts; a number's value, for integers and numbers.
    std::function<bool(const void*)> isSet;
    std::function<double(const void*)> number;
};

struct OpInfo {
    std::string name;
    std::function<void(Component&)> call;
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<Component&(Entity&)> add;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    const FieldInfo* FindField(std::string_view n) const;
    const OpInfo* FindOp(std::string_view n) const;
};

namespace detail {
template <class M>
struct FieldTraits;
template <> struct FieldTraits<int32_t> { static constexpr FieldKind kind = FieldKind::Int; };
template <> struct FieldTraits<float> { static constexpr FieldKind kind = FieldKind::Float; };
template <> struct FieldTraits<bool> { static constexpr FieldKind kind = FieldKind::Bool; };
template <> struct FieldTraits<std::string> { static constexpr FieldKind kind = FieldKind::Text; };
template <> struct FieldTraits<glm::vec2> { static constexpr FieldKind kind = FieldKind::Vec2; };
template <> struct FieldTraits<glm::vec3> { static constexpr FieldKind kind = FieldKind::Vec3; };
template <> struct FieldTraits<glm::vec4> { static constexpr FieldKind kind = FieldKind::Color; };
template <> struct FieldTraits<EntityRef> { static constexpr FieldKind kind = FieldKind::Entity; };
template <> struct FieldTraits<TemplateRef> { static constexpr FieldKind kind = FieldKind::Template; };
template <class T> struct FieldTraits<ComponentRef<T>> { static constexpr FieldKind kind = FieldKind::Component; };
template <class Tag> struct FieldTraits<Asset<Tag>> { static constexpr FieldKind kind = FieldKind::Asset; };

template <class M>
struct IsComponentRef : std::false_type {};
template <class T>
struct IsComponentRef<ComponentRef<T>> : std::true_type { using Type = T; };
template <class M>
struct IsAsset : std::false_type {};
template <class Tag>
struct IsAsset<Asset<Tag>> : std::true_type { using TagType = Tag; };
template <class M>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type { using Elem = E; };

template <class E>
void DescribeElement(FieldInfo& f) {
    f.kind = FieldTraits<E>::kind;
    if constexpr (IsComponentRef<E>::value) {
        using C = typename IsComponentRef<E>::Type;
        f.componentType = typeid(C);
        f.findComponent = [](Entity& e) -> Component* { return e.Get<C>(); };
    }
    if constexpr (IsAsset<E>::value) {
        f.assetDir = IsAsset<E>::TagType::kDir;
        f.asset = [](const void* p) -> const AssetPath* { return static_cast<const E*>(p); };
    }
    if constexpr (IsAsset<E>::value || std::is_same_v<E, std::string>)
        f.isSet = [](const void* p) { return !static_cast<const E*>(p)->empty(); };
    if constexpr (IsComponentRef<E>::value || std::is_same_v<E, EntityRef> || std::is_same_v<E, TemplateRef>)
        f.isSet = [](const void* p) { return bool(*static_cast<const E*>(p)); };
    if constexpr (std::is_same_v<E, int32_t> || std::is_same_v<E, float>)
        f.number = [](const void* p) { return double(*static_cast<const E*>(p)); };
}
}  // namespace detail

template <class T>
class Schema {
public:
    explicit Schema(ComponentType& type) : type_(type) {}

    template <class M>
    Schema& Field(std::string name, M T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
        if constexpr (detail::IsVector<M>::value) {
            using E = typename detail::IsVector<M>::Elem;
            f.list = true;
            detail::DescribeElement<E>(f);
            f.resize = [](void* v, size_t n) { static_cast<std::vector<E>*>(v)->resize(n); };
            f.element = [](void* v, size_t i) -> void* { return &(*static_cast<std::vector<E>*>(v))[i]; };
            f.count = [](const void* v) { return static_cast<const std::vector<E>*>(v)->size(); };
        } else {
            detail::DescribeElement<M>(f);
        }
        type_.fields.push_back(std::move(f));
        return *this;
    }

    // An enum field, read by name from `names`.
    template <class E, size_t N>
        requires std::is_enum_v<E>
    Schema& Field(std::string name, E T::*member, const std::array<EnumName<E>, N>& names) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldKind::Enum;
        f.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
        for (const auto& n : names) f.enumNames.emplace_back(std::string(n.name), static_cast<int32_t>(n.value));
        f.storeEnum = [](void* p, int32_t v) { *static_cast<E*>(p) = static_cast<E>(v); };
        type_.fields.push_back(std::move(f));
        return *this;
    }

    // The field declared last must be set (see the top of this file).
    Schema& Required(std::string why = {}) {
        FieldInfo& f = Last("Required");
        if (!f.isSet) throw std::logic_error(type_.name + "." + f.name + ": only references, assets, texts and lists of them can be required");
        f.required = true;
        f.why = std::move(why);
        return *this;
    }
    // The number declared last must be at least `min`.
    Schema& AtLeast(double min, std::string why = {}) {
        FieldInfo& f = Last("AtLeast");
        if (!f.number || f.list) throw std::logic_error(type_.name + "." + f.name + ": only a number can have a least value");
        f.atLeast = min;
        f.why = std::move(why);
        return *this;
    }
    // The text declared last must be one of `values`.
    Schema& OneOf(std::vector<std::string> values) {
        FieldInfo& f = Last("OneOf");
        if (f.kind != FieldKind::Text || f.list) throw std::logic_error(type_.name + "." + f.name + ": only a text can be one of a list");
        f.allowed = std::move(values);
        return *this;
    }

    Schema& Op(std::string name, void (T::*fn)()) {
        type_.ops.push_back(OpInfo{std::move(name), [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }

private:
    FieldInfo& Last(const char* what) {
        if (type_.fields.empty()) throw std::logic_error(type_.name + ": " + what + " before any field");
        return type_.fields.back();
    }
    ComponentType& type_;
};

// One line per field of `c` that breaks what its schema declares, naming the
// entity, the component, the field and why: "\"Switch\": DoorButton.door is
// not set (the door it opens)".
void FieldProblems(const ComponentType& type, Component& c, std::vector<std::string>& problems);
// FieldProblems of every component of every live entity of `scene`, by the
// types of its runtime. The validator runs it on every scene, first.
void CheckSchemaFields(const Scene& scene, std::vector<std::string>& problems);
// Every path under assets/`dir`/ that an asset field (or list of them) of a
// component of a live entity of `scene` holds, each once, in scene order: the
// files the scene can ask for.
std::vector<std::string> AssetsNamed(const Scene& scene, std::string_view dir);

namespace detail {
// The unqualified name the compiler spells for T ("Crystal" for game::Crystal).
template <class T>
constexpr std::string_view SpelledName() {
    const std::string_view f = __PRETTY_FUNCTION__;
    const size_t from = f.find("T = ") + 4;
    const std::string_view full = f.substr(from, f.find_first_of(";]", from) - from);
    const size_t colons = full.rfind("::");
    return colons == std::string_view::npos ? full : full.substr(colons + 2);
}
}  // namespace detail

// A component type names itself for scene files, beside its Describe:
//   static constexpr std::string_view kTypeName = "Crystal";
// The name must be the class's own, so a rename cannot leave the two apart.
template <class T>
concept NamedComponent = requires {
    { T::kTypeName } -> std::convertible_to<std::string_view>;
};

// Every component type the runtime knows, by name and by C++ type, each once.
class ComponentRegistry {
public:
    template <NamedComponent T>
    void Register() {
        static_assert(T::kTypeName == detail::SpelledName<T>(),
                      "a component's kTypeName must be its class name, as scene files write it");
        auto type = std::make_unique<ComponentType>();
        type->name = std::string(T::kTypeName);
        type->type = typeid(T);
        type->add = [](Entity& e) -> Component& { return e.Add<T>(); };
        Schema<T> schema(*type);  // names the type in its own errors
        T::Describe(schema);
        Add(std::move(type));
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    const ComponentType* TypeOf(const Component& c) const { return Find(typeid(c)); }
    const std::vector<std::unique_ptr<ComponentType>>& Types() const { return types_; }

private:
    // A second type under a name already taken is refused (std::logic_error):
    // a scene file could not tell the two apart.
    void Add(std::unique_ptr<ComponentType> type);

    std::vector<std::unique_ptr<ComponentType>> types_;
};

}  // namespace engine
