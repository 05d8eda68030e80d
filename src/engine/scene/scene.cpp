#include "engine/scene/scene.h"

#include <limits>

#include <algorithm>
#include <charconv>
#include <cassert>
#include <cstdint>

#include "engine/scene/runtime.h"

namespace engine {

Scene::Scene(Runtime& runtime) : runtime_(runtime), untagged_(&KeepTag("Untagged")) {}

const std::string& Scene::KeepTag(std::string_view tag) {
    auto it = tags_.find(tag);
    if (it == tags_.end()) it = tags_.emplace(tag).first;
    return *it;
}

Scene::~Scene() { Clear(); }

namespace {
constexpr int kEntityClass = ObjectPool::ClassOf(sizeof(Entity), alignof(Entity));
}  // namespace

void EntityDeleter::operator()(Entity* e) const {
    if (!pool) {
        delete e;
        return;
    }
    e->~Entity();
    pool->Give(kEntityClass, e);
}

// ---------------------------------------------------------------- building

void Scene::BeginBuild(std::string sceneName) {
    if (building_ == 0) name_ = std::move(sceneName);
    ++building_;
}

void Scene::FinishBuild() {
    assert(building_ > 0);
    if (--building_ > 0) return;
    // Creation callbacks in creation (file) order, once every entity exists.
    // Entities cloned by these callbacks are created at once and skipped here.
    for (size_t i = 0; i < order_.size(); ++i) {
        Entity* e = order_[i];
        if (!e->removed_ && e->activeInHierarchy_) e->ActivateComponents();
    }
}

namespace {
// "Crystal#12": built in place (short names stay in the string itself).
std::string Numbered(const std::string& name, size_t n) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    std::string s;
    s.reserve(name.size() + 1 + size_t(end - digits));
    s.append(name).push_back('#');
    s.append(digits, end);
    return s;
}
}  // namespace

std::string Scene::MakeUniqueName(const std::string& name, const std::string*& key, std::vector<EntityId>*& numbered) {
    numbered = nullptr;
    for (const RecentName& r : recentNames_)
        if (r.name && *r.name == name) {
            key = r.name;
            numbered = r.numbered;
            break;
        }
    if (!numbered) {
        auto it = byName_.find(name);
        if (it == byName_.end()) it = byName_.emplace(name, std::vector<EntityId>{}).first;
        key = &it->first;
        numbered = &it->second;
        // Keys and values of the index stay where they are as it grows.
        recentNames_[nextRecent_++ % recentNames_.size()] = {key, numbered};
    }
    size_t n = numbered->size() + 1;
    std::string unique = n == 1 ? name : Numbered(name, n);
    // An author may have named an entity "Crystal#2" already; skip taken
    // names. Only a name with a '#' in it can take a numbered one.
    if (name.find('#') != std::string::npos) numberedNames_ = true;
    if (numberedNames_) {
        while (FindByUniqueName(unique)) {
            numbered->push_back(EntityId{});
            unique = Numbered(name, ++n);
        }
    }
    return unique;
}

Entity& Scene::CreateEntity(std::string name, Entity* parent) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    const EntityId id{index, slot.generation};
    const std::string* key = nullptr;
    std::vector<EntityId>* numbered = nullptr;
    std::string unique = MakeUniqueName(name, key, numbered);
    if constexpr (kEntityClass < 0) {
        slot.entity = EntityPtr(new Entity(this, id, key, std::move(unique)));
    } else {
        void* room = pool_.Take(kEntityClass);
        try {
            slot.entity = EntityPtr(::new (room) Entity(this, id, key, std::move(unique)), EntityDeleter{&pool_});
        } catch (...) {
            pool_.Give(kEntityClass, room);
            throw;
        }
    }
    Entity* e = slot.entity.get();
    numbered->push_back(id);
    if (clearing_) {
        if (index >= clearPlace_.size()) clearPlace_.resize(index + 1);
        clearPlace_[index] = uint32_t(order_.size());
    }
    order_.push_back(e);
    ++liveCount_;
    if (parent) e->SetParent(parent, false);
    return *e;
}

void Scene::Preorder(Entity& e, std::vector<Entity*>& out) {
    out.push_back(&e);
    for (Entity* c : e.children_) Preorder(*c, out);
}

Entity& Scene::Clone(const Template& t, const glm::vec3& position, const glm::quat& rotation) {
    ++building_;
    Entity* root = nullptr;
    try {
        root = &t.Build(*this, position, rotation);
    } catch (...) {
        --building_;
        throw;
    }
    --building_;
    runtime_.GetTrace().Emit("create").Str("entity", root->UniqueName());
    if (building_ == 0) {
        // The clone's entities in preorder, gathered before any callback runs.
        // A clone made by one of those callbacks gathers after them in the
        // same list and takes its part off again before this one goes on.
        struct Gathered {
            std::vector<Entity*>& list;
            size_t base;
            ~Gathered() { list.resize(base); }
        } gathered{cloneOrder_, cloneOrder_.size()};
        Preorder(*root, cloneOrder_);
        const size_t end = cloneOrder_.size();
        for (size_t i = gathered.base; i < end; ++i) {
            Entity* e = cloneOrder_[i];
            if (!e->removed_ && e->activeInHierarchy_) e->ActivateComponents();
        }
    }
    return *root;
}

// ---------------------------------------------------------------- removal

void Scene::Remove(Entity& e, float delaySeconds) {
    if (e.removed_) return;
    if (delaySeconds <= 0.0f) {
        RemoveNow(e);
    } else {
        delayed_.push_back(DelayedRemoval{e.Ref(), runtime_.Clock().Time() + delaySeconds});
    }
}

void Scene::RemoveNow(Entity& root) {
    if (root.removed_) return;
    if (!quietRemoval_) runtime_.GetTrace().Emit("remove").Str("entity", root.UniqueName());
    if (root.parent_) {
        auto& sib = root.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &root), sib.end());
        for (Entity* p = root.parent_; p; p = p->parent_) p->watchedBelow_ -= root.watchedBelow_;
        root.parent_ = nullptr;
    }
    // A removal callback may remove more: each call gathers into its own list.
    std::vector<Entity*> own;
    std::vector<Entity*>& subtree = removing_ ? own : subtree_;
    removing_ = true;
    subtree.clear();
    subtree.push_back(&root);
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Entity* c : subtree[i]->children_) subtree.push_back(c);

    // Mark everything gone first, so callbacks below no longer find it.
    for (Entity* e : subtree) {
        e->removed_ = true;
        e->activeInHierarchy_ = false;
        Slot& slot = slots_[e->id_.index];
        if (++slot.generation == 0) slot.generation = 1;
        // The name index needs no update: the bumped generation leaves the
        // entity's id there empty.
        --liveCount_;
    }
    for (Entity* e : subtree) {
        for (auto& c : e->components_) {
            if (c->enabled_) {
                c->enabled_ = false;
                c->OnDisable();
            }
        }
        for (auto& c : e->components_) {
            if (c->created_) c->OnRemove();
            runtime_.Routines().CancelOwner(c.get());
            c->alive_ = false;
        }
    }
    for (Entity* e : subtree) {
        Slot& slot = slots_[e->id_.index];
        graveyard_.push_back(std::move(slot.entity));
        freeSlots_.push_back(e->id_.index);
    }
    if (&subtree == &subtree_) removing_ = false;
    listsDirty_ = true;
}

void Scene::Clear() {
    runtime_.Routines().CancelAll();
    // Discarding a scene is one "scene" event, not a "remove" per entity.
    // Roots in creation order, each with its subtree. Each root's entities
    // are freed as soon as their removal callbacks have run, while their
    // memory is still in the cache (a large level's is far larger than the
    // cache: a pass over every entity to free them after would fetch it all
    // again), so a callback reaches the other entities through handles.
    quietRemoval_ = true;
    // Room for every slot coming free and every root at once: no list grows
    // on the way.
    freeSlots_.reserve(slots_.size());
    clearRoots_.clear();
    clearRoots_.reserve(order_.size());
    // The entities removed earlier in the frame leave the list and go now;
    // each one left has its place in the list noted, so that it leaves the
    // list as it is freed and lookups meanwhile meet only entities in memory.
    clearPlace_.assign(slots_.size(), 0);
    size_t kept = 0;
    for (Entity* e : order_) {
        if (e->removed_) continue;
        clearPlace_[e->id_.index] = uint32_t(kept);
        order_[kept++] = e;
        if (!e->parent_) clearRoots_.push_back(e->id_);
    }
    order_.resize(kept);
    graveyard_.clear();
    clearing_ = true;
    const auto bury = [this] {
        for (const EntityPtr& e : graveyard_) order_[clearPlace_[e->id_.index]] = nullptr;
        graveyard_.clear();
    };
    // A root's entities lie one after another in the pool, in the order they
    // were made, which is the order of the roots: ask for the memory of the
    // roots a few places ahead while this one goes.
    constexpr size_t kAhead = 8, kLines = 4 * sizeof(Entity) / 64;
    for (size_t k = 0; k < clearRoots_.size(); ++k) {
        if (k + kAhead < clearRoots_.size()) {
            const EntityId ahead = clearRoots_[k + kAhead];
            if (const Entity* e = slots_[ahead.index].entity.get())
                for (size_t line = 0; line < kLines; ++line)
                    __builtin_prefetch(reinterpret_cast<const char*>(e) + 64 * line);
        }
        if (Entity* e = Resolve(clearRoots_[k])) RemoveNow(*e);
        bury();
    }
    // An entity a removal callback created or set loose meanwhile goes too.
    for (size_t i = 0; liveCount_ > 0 && i < slots_.size(); ++i) {
        Entity* e = slots_[i].entity.get();
        if (!e) continue;
        while (e->parent_) e = e->parent_;
        RemoveNow(*e);
        bury();
    }
    clearing_ = false;
    quietRemoval_ = false;
    delayed_.clear();
    order_.clear();
    updaters_.clear();
    fixedUpdaters_.clear();
    lateUpdaters_.clear();
    listsDirty_ = false;
    graveyard_.clear();
    // Every entity and component is gone: their room is free in one go.
    pool_.Reset();
    byName_.clear();
    recentNames_ = {};
    numberedNames_ = false;
    pendingLoad_.clear();
    name_.clear();
}

// ---------------------------------------------------------------- lookup

Entity* Scene::Resolve(EntityId id) const {
    if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    if (s.generation != id.generation || !s.entity) return nullptr;
    return s.entity.get();
}

Entity* Scene::FindWithTag(std::string_view tag) const {
    for (Entity* e : order_)
        if (e && !e->removed_ && e->activeInHierarchy_ && *e->tag_ == tag) return e;
    return nullptr;
}

void Scene::FindAllWithTag(std::string_view tag, std::vector<Entity*>& out) const {
    out.clear();
    for (Entity* e : order_)
        if (e && !e->removed_ && e->activeInHierarchy_ && *e->tag_ == tag) out.push_back(e);
}

Entity* Scene::FindNumbered(std::string_view name, size_t number) const {
    auto it = byName_.find(name);
    if (it == byName_.end() || number == 0 || number > it->second.size()) return nullptr;
    return Resolve(it->second[number - 1]);
}

Entity* Scene::FindByUniqueName(std::string_view name) const {
    // Either an entity's own name, first of that name ...
    if (Entity* e = FindNumbered(name, 1); e && e->uniqueName_ == name) return e;
    // ... or an own name, '#' and the entity's number ("Crystal#12").
    const size_t hash = name.rfind('#');
    if (hash == std::string_view::npos || hash + 1 == name.size()) return nullptr;
    size_t number = 0;
    for (char c : name.substr(hash + 1)) {
        if (c < '0' || c > '9' || number > (std::numeric_limits<size_t>::max() - 9) / 10) return nullptr;
        number = number * 10 + size_t(c - '0');
    }
    Entity* e = FindNumbered(name.substr(0, hash), number);
    return e && e->uniqueName_ == name ? e : nullptr;
}

// ---------------------------------------------------------------- frame

void Scene::Register(Component* c, uint8_t callbacks) {
    if (callbacks & detail::kUpdate) updaters_.push_back(c);
    if (callbacks & detail::kFixedUpdate) fixedUpdaters_.push_back(c);
    if (callbacks & detail::kLateUpdate) lateUpdaters_.push_back(c);
}

template <class Fn>
void Scene::RunList(std::vector<Component*>& list, Fn fn) {
    // Components added during the pass start with the next pass.
    const size_t n = list.size();
    // A level holds thousands of small components (crystals' clip players)
    // whose work is a few loads: ask for the ones a few places ahead early,
    // so that their memory is on its way while this one runs.
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            const auto ahead = reinterpret_cast<uintptr_t>(list[i + kAhead]);
            __builtin_prefetch(reinterpret_cast<const void*>(ahead));
            __builtin_prefetch(reinterpret_cast<const void*>(ahead + 64));
        }
        Component* c = list[i];
        if (c->enabled_) fn(c);
    }
}

void Scene::RunFixedUpdate() {
    RunList(fixedUpdaters_, [](Component* c) { c->FixedUpdate(); });
}
void Scene::RunUpdate() {
    RunList(updaters_, [](Component* c) { c->Update(); });
}
void Scene::RunLateUpdate() {
    RunList(lateUpdaters_, [](Component* c) { c->LateUpdate(); });
}

void Scene::FinishFrame() {
    if (!delayed_.empty()) {
        const double now = runtime_.Clock().Time();
        // Removing may queue further delayed removals; index, do not iterate.
        for (size_t i = 0; i < delayed_.size(); ++i) {
            if (delayed_[i].due > now + 1e-9) continue;
            EntityRef ref = delayed_[i].ref;
            delayed_[i].ref = EntityRef();
            if (Entity* e = ref.Get()) RemoveNow(*e);
        }
        delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](const DelayedRemoval& d) { return !d.ref; }),
                       delayed_.end());
    }
    if (listsDirty_) {
        auto dead = [](Component* c) { return !c->alive_; };
        std::erase_if(updaters_, dead);
        std::erase_if(fixedUpdaters_, dead);
        std::erase_if(lateUpdaters_, dead);
        std::erase_if(order_, [](Entity* e) { return e->removed_; });
        listsDirty_ = false;
    }
    graveyard_.clear();
}

}  // namespace engine
