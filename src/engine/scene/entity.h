// Entity: an object of the running scene with a name, one tag, an active flag,
// a parent and children, a transform and its components. World values derive
// from the local ones through the parents and are cached until a change.
#pragma once
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/object_pool.h"

namespace engine {

class Scene;
class Entity;

// Told of every change of a watched entity's world transform: its own move,
// turn or scale, a parent's, or a re-parenting. The call comes from inside
// the change; it must not change transforms itself.
//
// An entity has two kinds of watchers. Its one exact watcher (Watch; the
// physics record) hears each change with the new values in place: while it
// watches, poses at or above the entity are written at once, never left
// owed. Any number of lazy watchers (WatchLazily; the render list) hear that
// the transform changed or that a pose at or above it is now owed, whose
// values are put in place when something reads them; a pose owed again
// before anything read the last one is not told again (the watcher has
// heard already and has not looked since).
class TransformWatcher {
public:
    virtual void TransformChanged(Entity& e, int32_t token) = 0;

protected:
    ~TransformWatcher() = default;
};

// A pose an entity is owed: a clip's pose for this frame that nothing has
// looked at yet. Its writer puts it in place when asked, which the entity
// does before its transform is read or written.
class PendingPose {
public:
    virtual void WritePose() = 0;

protected:
    ~PendingPose() = default;
};

// An entity's children and its components, kept in its scene's pool.
using EntityList = std::vector<Entity*, PoolAllocator<Entity*>>;
using ComponentList = std::vector<ComponentPtr, PoolAllocator<ComponentPtr>>;

class Entity {
public:
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    ~Entity();

    const std::string& Name() const { return *name_; }
    // The scene-unique name the trace and scripts use ("Crystal", "Crystal#2").
    const std::string& UniqueName() const { return uniqueName_; }
    const std::string& Tag() const { return *tag_; }
    void SetTag(std::string_view tag);
    bool CompareTag(std::string_view tag) const { return *tag_ == tag; }

    bool ActiveSelf() const { return activeSelf_; }
    // Own flag and every parent's flag.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Removed entities stay in memory until the end of the frame but read as gone.
    bool IsRemoved() const { return removed_; }

    Scene& GetScene() const { return *scene_; }
    EntityId Id() const { return id_; }
    EntityRef Ref() const { return EntityRef(scene_, id_); }

    // --- hierarchy
    Entity* Parent() const { return parent_; }
    const EntityList& Children() const { return children_; }
    // Room for `n` children, so that entities parented under this one later
    // (a rider on a platform) add nothing to the heap.
    void ReserveChildren(size_t n) { children_.reserve(n); }
    // Re-parents this entity (null: to the root). keepWorld keeps the world
    // position, rotation and scale; otherwise the local values are kept.
    // Parenting an entity under itself or one of its descendants throws
    // std::logic_error naming both, in every build, and changes nothing.
    void SetParent(Entity* parent, bool keepWorld = true);
    // First child (direct or deeper) with that name, or null.
    Entity* FindChild(std::string_view name) const;

    // --- transform (world unless named Local)
    const glm::vec3& LocalPosition() const {
        SettlePose();
        return localPos_;
    }
    const glm::quat& LocalRotation() const {
        SettlePose();
        return localRot_;
    }
    const glm::vec3& LocalScale() const {
        SettlePose();
        return localScale_;
    }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    // All three at once (one change for the watchers).
    void SetLocalTransform(const glm::vec3& p, const glm::quat& q, const glm::vec3& s);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    const glm::vec3& Position() const;
    const glm::quat& Rotation() const;
    const glm::vec3& LossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }
    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    // Turns the entity so that its forward points at `target`.
    void LookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));
    // Rotates the world position about `point` around the world `axis`.
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    // Monotonic counter bumped by every transform change of this entity or a parent.
    uint64_t TransformVersion() const;
    // The exact watcher, one at most (null: none); `token` is handed back with each call.
    void Watch(TransformWatcher* watcher, int32_t token);
    TransformWatcher* Watcher() const { return watcher_; }
    int32_t WatchToken() const { return watchToken_; }
    // Adds a lazy watcher (first writing the poses owed at or above the
    // entity), or hands a watcher that watches lazily already a new token;
    // UnwatchLazily ends it (not watching: nothing happens).
    void WatchLazily(TransformWatcher& watcher, int32_t token);
    void UnwatchLazily(const TransformWatcher& watcher);
    size_t LazyWatcherCount() const { return lazyWatchers_.size(); }

    // --- poses written when looked at
    // `pose` will write this entity's local transform. True when the entity
    // takes it on: then the pose is written just before anything reads or
    // writes the transform of the entity or of one below it, and never if
    // nothing does. False when the pose must be written now: something at or
    // below the entity is watched (a watcher hears of moves as they happen).
    bool DeferPose(PendingPose& pose);
    // `pose` has written itself or goes away.
    void DropPose(const PendingPose& pose) {
        if (pendingPose_ == &pose) pendingPose_ = nullptr;
    }

    // --- components
    template <class T, class... Args>
    T& Add(Args&&... args);
    // The first component of type T (or derived), or null.
    template <class T>
    T* Get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // The first T on this entity or any descendant, or null.
    template <class T>
    T* GetInChildren() const {
        if (auto* t = Get<T>()) return t;
        for (Entity* c : children_)
            if (auto* t = c->GetInChildren<T>()) return t;
        return nullptr;
    }
    const ComponentList& Components() const { return components_; }
    // Room for `n` components in all (a prefab knows how many it adds).
    void ReserveComponents(size_t n) { components_.reserve(n); }

    // Delivers a trigger contact to every component of this entity.
    void SendTriggerEnter(Entity& other);
    void SendTriggerExit(Entity& other);

private:
    friend class Scene;
    // `name` is the scene's own copy, shared by every entity of that name.
    Entity(Scene* scene, EntityId id, const std::string* name, std::string uniqueName);
    void AttachComponent(ComponentPtr c, uint8_t callbacks);
    ObjectPool& Pool() const;
    void MarkDirty();
    void UpdateWorld() const;
    void SettlePose() const {
        if (pendingPose_) WriteOwedPose();
    }
    void WriteOwedPose() const;
    void RefreshActive(bool parentActive);
    void SetHierarchyFlag(bool value);
    void NotifyHierarchy(bool now);
    void ActivateComponents();
    void DeactivateComponents();

    struct LazyWatch {
        TransformWatcher* watcher;
        int32_t token;
    };
    // What a frame's move reads and writes, side by side at the start of the
    // entity (two cache lines): the pose owed, the local pose, and what a
    // change marks and tells (the version, the watchers, the children).
    // Owed a pose; its subtree's world values are marked out of date meanwhile.
    mutable PendingPose* pendingPose_ = nullptr;
    TransformWatcher* watcher_ = nullptr;
    uint64_t transformVersion_ = 1;
    glm::vec3 localPos_{0.0f};
    int32_t watchToken_ = -1;
    glm::quat localRot_{1, 0, 0, 0};
    glm::vec3 localScale_{1.0f};
    mutable bool worldDirty_ = true;
    EntityList children_;
    // Kept when emptied, so that an entity shown again allocates nothing; in
    // the scene's pool, like the children.
    std::vector<LazyWatch, PoolAllocator<LazyWatch>> lazyWatchers_;
    Entity* parent_ = nullptr;
    mutable glm::vec3 worldPos_{0.0f};
    mutable glm::quat worldRot_{1, 0, 0, 0};
    mutable glm::vec3 worldScale_{1.0f};

    Scene* scene_;
    EntityId id_;
    // The own name and the tag are the scene's copies (a field of thousands
    // of clones shares a few), the unique name the entity's own.
    const std::string* name_;
    std::string uniqueName_;
    const std::string* tag_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool removed_ = false;
    int32_t watchedBelow_ = 0;  // watched entities here and below
    ComponentList components_;
};

namespace detail {
// Which per-frame callbacks a component type overrides, found at compile time:
// &T::Update names Component::Update unless T declares its own.
enum : uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };
template <class T>
constexpr uint8_t CallbackMask() {
    uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) m |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>) m |= kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>) m |= kLateUpdate;
    return m;
}
}  // namespace detail

template <class T, class... Args>
T& Entity::Add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    // From the scene's pool when the type's size is pooled.
    constexpr int sizeClass = ObjectPool::ClassOf(sizeof(T), alignof(T));
    T* t;
    ComponentPtr c;
    if constexpr (sizeClass < 0) {
        t = new T(std::forward<Args>(args)...);
        c = ComponentPtr(t);
    } else {
        ObjectPool& pool = Pool();
        void* room = pool.Take(sizeClass);
        try {
            t = ::new (room) T(std::forward<Args>(args)...);
        } catch (...) {
            pool.Give(sizeClass, room);
            throw;
        }
        c = ComponentPtr(t, ComponentDeleter{&pool, sizeClass});
    }
    AttachComponent(std::move(c), detail::CallbackMask<T>());
    return *t;
}

}  // namespace engine
