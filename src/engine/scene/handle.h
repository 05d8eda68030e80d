// Generational handles: references between entities and components that read
// as empty once their target has been removed (or its scene discarded).
#pragma once
#include <cstdint>

namespace engine {

class Entity;
class Component;
class Scene;

struct EntityId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 is never a live generation
    bool operator==(const EntityId&) const = default;
};

class EntityRef {
public:
    EntityRef() = default;
    EntityRef(Scene* scene, EntityId id) : scene_(scene), id_(id) {}
    EntityRef(Entity* entity);  // empty when entity is null

    // The entity, or null once it has been removed.
    Entity* Get() const;
    Entity* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    EntityId Id() const { return id_; }
    bool operator==(const EntityRef& o) const { return scene_ == o.scene_ && id_ == o.id_; }

private:
    Scene* scene_ = nullptr;
    EntityId id_;
};

// Untyped part of a component reference; the reflection system writes these.
class ComponentRefBase {
public:
    ComponentRefBase() = default;
    explicit ComponentRefBase(Component* c);
    Component* GetBase() const { return entity_ ? component_ : nullptr; }
    EntityRef EntityOf() const { return entity_; }

protected:
    EntityRef entity_;
    Component* component_ = nullptr;
};

// A reference to a component of type T; empty once its entity is removed.
template <class T>
class ComponentRef : public ComponentRefBase {
public:
    ComponentRef() = default;
    ComponentRef(T* c) : ComponentRefBase(c) {}
    T* Get() const { return static_cast<T*>(GetBase()); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
};

}  // namespace engine
