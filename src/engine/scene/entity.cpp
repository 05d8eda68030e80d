/*
 * Keeps an entity's place in the scene: its activation, its parent links, its transform and the
 * trigger contacts it passes on. A transform change writes local values, then MarkDirty flags the
 * subtree and tells the watchers; world values are recomputed in UpdateWorld when something reads
 * them. An animation pose can stay owed through DeferPose, so local values are settled before they
 * are read or replaced. Activation runs in two passes, flags first and callbacks second, and
 * callbacks can re-enter this code, so the loops check the state again as they go.
 */
#include "engine/scene/entity.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "engine/platform/game_math.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"

namespace engine {

// The three lists draw on the scene's pool, and the name and tag point at strings held elsewhere,
// so the pool and those strings must outlive the entity.
Entity::Entity(Scene* scene, EntityId id, const std::string* name, std::string uniqueName)
    : children_(PoolAllocator<Entity*>(&scene->pool_)),
      lazyWatchers_(PoolAllocator<LazyWatch>(&scene->pool_)),
      scene_(scene),
      id_(id),
      name_(name),
      uniqueName_(std::move(uniqueName)),
      tag_(scene->untagged_),
      components_(PoolAllocator<ComponentPtr>(&scene->pool_)) {}

void Entity::SetTag(std::string_view tag) { tag_ = &scene_->KeepTag(tag); }

// Unlinks nothing and calls no callbacks. components_ is declared last and so destroyed first,
// while the other fields still exist.
Entity::~Entity() = default;

ObjectPool& Entity::Pool() const { return scene_->pool_; }

void Entity::AttachComponent(ComponentPtr c, uint8_t callbacks) {
    assert(!removed_);
    // The raw pointer is taken first because the move below empties c.
    Component* raw = c.get();
    raw->entity_ = this;
    raw->callbacks_ = callbacks;
    components_.push_back(std::move(c));
    scene_->Register(raw, callbacks);
    // During a build nothing is activated here; otherwise OnCreate and OnEnable may run before Add
    // returns.
    if (activeInHierarchy_ && !scene_->IsBuilding()) ActivateComponents();
}

// ---------------------------------------------------------------- activation

void Entity::SetActive(bool active) {
    if (activeSelf_ == active || removed_) return;
    activeSelf_ = active;
    // While a scene or clone is being built the flag is authored, not changed.
    if (!scene_->IsBuilding())
        scene_->GetRuntime().GetTrace().Emit("active").Str("entity", uniqueName_).Bool("value", active);
    // A root entity counts as having an active parent.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Entity::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_ && !removed_;
    // Turning on a child under an inactive parent ends here: its own flag is stored, but no
    // callback runs until the parent becomes active.
    if (now == activeInHierarchy_) return;
    // First settle the flags of the whole subtree, then run callbacks, so a
    // creation callback sees the hierarchy as it now is. Only descendants whose
    // own flags are all set change state; recursion keeps this allocation-free.
    SetHierarchyFlag(now);
    NotifyHierarchy(now);
}

void Entity::SetHierarchyFlag(bool value) {
    activeInHierarchy_ = value;
    // A child whose own flag is off is already inactive with everything below it, so its whole
    // branch is skipped.
    for (Entity* c : children_)
        if (c->activeSelf_ && !c->removed_) c->SetHierarchyFlag(value);
}

void Entity::NotifyHierarchy(bool now) {
    // A callback may have changed this entity's state meanwhile: skip it then.
    if (removed_ || activeInHierarchy_ != now) return;
    if (now)
        ActivateComponents();
    else
        DeactivateComponents();
    // Indexed, with the size read anew on each pass, because a callback may add children and move
    // the list's storage.
    for (size_t i = 0; i < children_.size(); ++i) {
        Entity* c = children_[i];
        if (c->activeSelf_) c->NotifyHierarchy(now);
    }
}

void Entity::ActivateComponents() {
    if (scene_->IsBuilding()) return;
    for (size_t i = 0; i < components_.size(); ++i) {
        if (!activeInHierarchy_ || removed_) return;
        Component* c = components_[i].get();
        if (!c->alive_) continue;
        if (!c->created_) {
            // Both flags are set before their callbacks: adding a component inside a callback
            // starts this loop again from the first component, which must not repeat a call
            // already begun.
            c->created_ = true;
            c->OnCreate();
            if (!activeInHierarchy_ || removed_ || !c->alive_) return;
        }
        if (!c->enabled_) {
            c->enabled_ = true;
            c->OnEnable();
        }
    }
}

void Entity::DeactivateComponents() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->enabled_) {
            c->enabled_ = false;
            c->OnDisable();
        }
        // Also done for components that were not enabled. The hierarchy flag is already false
        // here, so OnDisable cannot start a new routine through StartRoutine.
        scene_->GetRuntime().Routines().CancelOwner(c);
    }
}

// ---------------------------------------------------------------- hierarchy

void Entity::SetParent(Entity* parent, bool keepWorld) {
    if (parent == parent_ || removed_) return;
    // The walk up from the new parent comes before any change, so a throw leaves both hierarchies
    // as they were.
    for (Entity* p = parent; p; p = p->parent_)
        if (p == this)
            throw std::logic_error("cannot put " + uniqueName_ + " under " + parent->uniqueName_ +
                                   ": it would be its own ancestor");
    glm::vec3 wp{}, ws{};
    glm::quat wr{};
    // World values must be copied while the old parent is still linked, since they derive from it.
    if (keepWorld) {
        wp = Position();
        wr = Rotation();
        ws = LossyScale();
    }
    SettlePose();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        // Each old ancestor loses the count of the whole moved subtree: with 2 watched entities in
        // it, an ancestor at 5 drops to 3.
        for (Entity* p = parent_; p; p = p->parent_) p->watchedBelow_ -= watchedBelow_;
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        // A pose owed above a watched entity would keep its move from the
        // watcher: write it now.
        for (Entity* p = parent_; p; p = p->parent_) {
            p->watchedBelow_ += watchedBelow_;
            if (watchedBelow_ > 0) p->SettlePose();
        }
    }
    if (keepWorld) {
        if (parent_) {
            const glm::vec3 ps = parent_->LossyScale();
            // Divides out the new parent's scale per axis: world 6 under parent 2 gives local 3.
            // An axis where the parent's scale is 0 takes the world value, avoiding a division by
            // zero.
            localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                    ps.z != 0 ? ws.z / ps.z : ws.z);
        } else {
            localScale_ = ws;
        }
        // Watchers are told three times here, for scale, rotation and position; the full world
        // pose is back only after the last.
        MarkDirty();
        SetRotation(wr);
        SetPosition(wp);
    } else {
        MarkDirty();
    }
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

Entity* Entity::FindChild(std::string_view name) const {
    // Direct children are all compared first, so one of them wins over a deeper match in an
    // earlier sibling's branch.
    for (Entity* c : children_)
        if (*c->name_ == name) return c;
    for (Entity* c : children_)
        if (Entity* d = c->FindChild(name)) return d;
    return nullptr;
}

// ---------------------------------------------------------------- transform

void Entity::MarkDirty() {
    // Runs in full even when already dirty, as the version must rise and the watchers must hear.
    // The flag is set before the watchers are called, so one that reads this entity's position
    // gets the new value.
    worldDirty_ = true;
    ++transformVersion_;
    if (watcher_) watcher_->TransformChanged(*this, watchToken_);
    for (const LazyWatch& w : lazyWatchers_) w.watcher->TransformChanged(*this, w.token);
    for (Entity* c : children_) c->MarkDirty();
}

uint64_t Entity::TransformVersion() const {
    // A pose owed here or above changes this entity once written.
    for (const Entity* e = this; e; e = e->parent_) e->SettlePose();
    return transformVersion_;
}

void Entity::Watch(TransformWatcher* watcher, int32_t token) {
    // The change is 1 for a new watcher, -1 for one taken away and 0 for a replacement, which
    // leaves the counts alone. Once a count is above 0, DeferPose refuses poses there.
    const int32_t delta = int32_t(watcher != nullptr) - int32_t(watcher_ != nullptr);
    watcher_ = watcher;
    watchToken_ = token;
    for (Entity* e = this; e; e = e->parent_) {
        e->watchedBelow_ += delta;
        if (delta > 0) e->SettlePose();
    }
}

void Entity::WatchLazily(TransformWatcher& watcher, int32_t token) {
    for (LazyWatch& w : lazyWatchers_)
        if (w.watcher == &watcher) {
            w.token = token;
            return;
        }
    // A pose owed now would never be told to the new watcher (it is told
    // when a pose becomes owed): write it first.
    for (Entity* e = this; e; e = e->parent_) e->SettlePose();
    lazyWatchers_.push_back({&watcher, token});
}

void Entity::UnwatchLazily(const TransformWatcher& watcher) {
    for (size_t i = 0; i < lazyWatchers_.size(); ++i)
        if (lazyWatchers_[i].watcher == &watcher) {
            // The last entry fills the gap, so the order of lazy watchers is not kept.
            lazyWatchers_[i] = lazyWatchers_.back();
            lazyWatchers_.pop_back();
            return;
        }
}

bool Entity::DeferPose(PendingPose& pose) {
    if (watchedBelow_ > 0) return false;
    // Nothing needs marking again: any read that would have refreshed the subtree would have
    // written the pose and cleared this pointer.
    if (pendingPose_ == &pose) return true;
    SettlePose();  // another writer's pose comes first
    // Reads below now pass through this entity, which writes the pose.
    MarkDirty();
    pendingPose_ = &pose;
    return true;
}

void Entity::WriteOwedPose() const {
    PendingPose* pose = pendingPose_;
    // Cleared before the call, because a pose that writes through the setters would otherwise be
    // asked again by their SettlePose, without end.
    pendingPose_ = nullptr;
    pose->WritePose();
}

void Entity::UpdateWorld() const {
    // Marking goes down and refreshing starts at the parents, so a clean entity has clean
    // ancestors and needs no check further up.
    if (!worldDirty_) return;
    SettlePose();
    if (parent_) {
        parent_->UpdateWorld();
        worldRot_ = parent_->worldRot_ * localRot_;
        worldScale_ = parent_->worldScale_ * localScale_;
        // Scale, then turn, then move: with an unrotated parent at x = 10 and scale 2, local x = 1
        // lands at 12.
        worldPos_ = parent_->worldPos_ + parent_->worldRot_ * (parent_->worldScale_ * localPos_);
    } else {
        worldRot_ = localRot_;
        worldScale_ = localScale_;
        worldPos_ = localPos_;
    }
    // Cleared last, since writing an owed pose above can set the flag again.
    worldDirty_ = false;
}

void Entity::SetLocalPosition(const glm::vec3& p) {
    // An owed pose must land before the new value, or it would overwrite it later.
    SettlePose();
    localPos_ = p;
    MarkDirty();
}
void Entity::SetLocalRotation(const glm::quat& q) {
    SettlePose();
    localRot_ = glm::normalize(q);
    MarkDirty();
}
void Entity::SetLocalScale(const glm::vec3& s) {
    SettlePose();
    localScale_ = s;
    MarkDirty();
}
void Entity::SetLocalTransform(const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
    SettlePose();
    localPos_ = p;
    localRot_ = glm::normalize(q);
    localScale_ = s;
    MarkDirty();
}
glm::vec3 Entity::LocalEulerAngles() const { return QuatToEuler(LocalRotation()); }
void Entity::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

// The reference points at the cached value, which a later refresh overwrites; copy it to keep the
// old position across a move.
const glm::vec3& Entity::Position() const {
    UpdateWorld();
    return worldPos_;
}
const glm::quat& Entity::Rotation() const {
    UpdateWorld();
    return worldRot_;
}
const glm::vec3& Entity::LossyScale() const {
    UpdateWorld();
    return worldScale_;
}

void Entity::SetPosition(const glm::vec3& p) {
    SettlePose();
    if (parent_) {
        parent_->UpdateWorld();
        // Undoes UpdateWorld's steps in reverse: with an unrotated parent at x = 10 and scale 2,
        // world x = 12 gives local 1. An axis with scale 0 is left undivided.
        glm::vec3 local = glm::inverse(parent_->worldRot_) * (p - parent_->worldPos_);
        const glm::vec3& s = parent_->worldScale_;
        localPos_ = glm::vec3(s.x != 0 ? local.x / s.x : local.x, s.y != 0 ? local.y / s.y : local.y,
                              s.z != 0 ? local.z / s.z : local.z);
    } else {
        localPos_ = p;
    }
    MarkDirty();
}

void Entity::SetRotation(const glm::quat& q) {
    SettlePose();
    if (parent_) {
        parent_->UpdateWorld();
        localRot_ = glm::normalize(glm::inverse(parent_->worldRot_) * q);
    } else {
        localRot_ = glm::normalize(q);
    }
    MarkDirty();
}

glm::vec3 Entity::EulerAngles() const { return QuatToEuler(Rotation()); }
void Entity::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
glm::vec3 Entity::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Entity::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Entity::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void Entity::LookAt(const glm::vec3& target, const glm::vec3& up) {
    const glm::vec3 dir = target - Position();
    // The limit is on the squared distance, so it means closer than 0.000001 units.
    if (glm::dot(dir, dir) < 1e-12f) return;  // looking at itself: keep the rotation
    SetRotation(LookRotation(dir, up));
}

void Entity::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    // The axis may have any length except zero, which cannot be normalized. Turning 90 degrees
    // about +Y around the origin takes (1, 0, 0) to (0, 0, -1), and the entity itself turns by the
    // same amount.
    const glm::quat q = glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

// ---------------------------------------------------------------- contacts

void Entity::SendTriggerEnter(Entity& other) {
    for (size_t i = 0; i < components_.size(); ++i) {
        // Checked before each component, since the previous one's callback may have removed or
        // deactivated this entity; the rest then hear nothing.
        if (removed_ || !activeInHierarchy_) return;
        Component* c = components_[i].get();
        if (c->enabled_) c->OnTriggerEnter(other);
    }
}

void Entity::SendTriggerExit(Entity& other) {
    for (size_t i = 0; i < components_.size(); ++i) {
        // An entity that is already inactive or removed gets no exit call, so cleanup that must
        // happen then belongs in OnDisable or OnRemove.
        if (removed_ || !activeInHierarchy_) return;
        Component* c = components_[i].get();
        if (c->enabled_) c->OnTriggerExit(other);
    }
}

}  // namespace engine
