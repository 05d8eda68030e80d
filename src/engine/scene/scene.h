// Scene: the entities of the scene that is loaded now. One Scene object lives
// as long as the runtime; loading a scene by name discards every entity of the
// previous one (their handles read as empty) and builds the new one.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/entity.h"
#include "engine/scene/handle.h"
#include "engine/scene/object_pool.h"
#include "engine/scene/template.h"

namespace engine {

class Runtime;

// Destroys an entity Scene::CreateEntity made and gives its room back to the
// scene's pool (no pool: it was a heap allocation).
struct EntityDeleter {
    ObjectPool* pool = nullptr;
    void operator()(Entity* e) const;
};

class Scene {
public:
    explicit Scene(Runtime& runtime);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Runtime& GetRuntime() const { return runtime_; }
    // Name of the scene that is loaded now ("Start", "Level-3", ...).
    const std::string& Name() const { return name_; }

    // --- building. Between BeginBuild and FinishBuild no creation callback
    // runs; FinishBuild then creates every active entity in creation order.
    void BeginBuild(std::string sceneName);
    void FinishBuild();
    // Ends a build that failed, without running any creation callback.
    void AbortBuild() { building_ = 0; }
    bool IsBuilding() const { return building_ > 0; }

    Entity& CreateEntity(std::string name, Entity* parent = nullptr);
    // Clones a template; its components are created at once.
    Entity& Clone(const Template& t, const glm::vec3& position, const glm::quat& rotation);
    Entity& Clone(const Template& t, const glm::vec3& position) { return Clone(t, position, t.OwnRotation()); }
    // Removes an entity and its children: at once (handles read as empty,
    // callbacks and routines end; memory is freed at the end of the frame) or
    // after `delaySeconds` of game time.
    void Remove(Entity& e, float delaySeconds = 0.0f);

    // --- lookup
    Entity* Resolve(EntityId id) const;
    // First entity active in the hierarchy with that tag, in creation order.
    Entity* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<Entity*>& out) const;
    // By scene-unique name ("Crystal#2"); includes inactive entities.
    Entity* FindByUniqueName(std::string_view name) const;
    // Every live entity in creation order (removed ones excluded).
    template <class F>
    void ForEachEntity(F&& f) const {
        for (Entity* e : order_)
            if (e && !e->removed_) f(*e);
    }
    // Every component of type T (or derived) on a live entity, in creation
    // order; an entity's own in the order they were added. `T` may be const.
    template <class T>
    std::vector<T*> ComponentsOf() const {
        std::vector<T*> found;
        ForEachEntity([&found](Entity& e) {
            for (const auto& c : e.Components())
                if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        });
        return found;
    }
    size_t EntityCount() const { return liveCount_; }
    // Bytes of the pool the entities and components live in.
    size_t PoolBytes() const { return pool_.Reserved(); }

    // --- scene loading: deferred to the end of the frame.
    void RequestLoad(std::string name) { pendingLoad_ = std::move(name); }
    const std::string& PendingLoad() const { return pendingLoad_; }
    std::string TakePendingLoad() { return std::exchange(pendingLoad_, {}); }
    // Discards every entity now (the runtime does this at a scene load):
    // root by root in creation order, each root's entities freed once their
    // removal callbacks have run, so those callbacks reach other entities
    // through handles, not pointers kept from before.
    void Clear();

    // --- frame stages, driven by the runtime
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    // Removals that are due, then frees removed entities.
    void FinishFrame();

private:
    friend class Entity;
    using EntityPtr = std::unique_ptr<Entity, EntityDeleter>;
    struct Slot {
        uint32_t generation = 1;
        EntityPtr entity;
    };
    struct DelayedRemoval {
        EntityRef ref;
        double due;
    };
    void Register(Component* c, uint8_t callbacks);
    void RemoveNow(Entity& e);
    // The unique name for an entity named `name`; `key` is the index's own
    // copy of `name` (which the entity keeps) and `numbered` its entry.
    std::string MakeUniqueName(const std::string& name, const std::string*& key, std::vector<EntityId>*& numbered);
    // The scene's copy of a tag, which entities share; kept for the scene's
    // life (tags come from the scene files, a few dozen at most).
    const std::string& KeepTag(std::string_view tag);
    Entity* FindNumbered(std::string_view name, size_t number) const;
    static void Preorder(Entity& e, std::vector<Entity*>& out);
    template <class Fn>
    void RunList(std::vector<Component*>& list, Fn fn);

    Runtime& runtime_;
    // Entities and components live here; declared first, so that it goes last.
    ObjectPool pool_;
    std::string name_;
    int building_ = 0;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Entity*> order_;  // null only where Clear freed one
    size_t liveCount_ = 0;
    std::vector<EntityPtr> graveyard_;
    std::vector<DelayedRemoval> delayed_;
    // Names by the entity's own name: entry k is the entity numbered k + 1
    // ("Crystal", "Crystal#2", ...), or an empty id where a number was skipped
    // or its entity removed. One entry per own name keeps the index cheap to
    // build for thousands of clones; a lookup checks the entity's unique name.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<EntityId>, NameHash, std::equal_to<>> byName_;
    std::unordered_set<std::string, NameHash, std::equal_to<>> tags_;
    const std::string* untagged_;
    bool numberedNames_ = false;  // some entity's own name has a '#'
    // The entries of the names asked for last, found without hashing: a
    // prefab's clones ask for the same few names in turn.
    struct RecentName {
        const std::string* name = nullptr;  // the index's own key
        std::vector<EntityId>* numbered = nullptr;
    };
    std::array<RecentName, 8> recentNames_{};
    size_t nextRecent_ = 0;
    std::vector<Entity*> subtree_;  // gathered by RemoveNow
    std::vector<Entity*> cloneOrder_;  // gathered by Clone
    // While Clear runs: the roots it gathered, and each entity's place in
    // `order_` by slot (a freed entity's place there is emptied).
    std::vector<EntityId> clearRoots_;
    std::vector<uint32_t> clearPlace_;
    bool clearing_ = false;
    bool removing_ = false;
    std::vector<Component*> updaters_, fixedUpdaters_, lateUpdaters_;
    bool listsDirty_ = false;
    bool quietRemoval_ = false;
    std::string pendingLoad_;
};

}  // namespace engine
