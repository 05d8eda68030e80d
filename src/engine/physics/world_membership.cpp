// Membership: physics components join their entity's record in the world when
// they are enabled and leave it when disabled or removed.
#include <algorithm>
#include <string>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_state.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"

namespace engine {

void PhysicsWorld::Join(PhysicsComponent& c) {
    if (c.actor_ >= 0) return;
    Impl& m = *impl_;
    Entity& e = c.GetEntity();
    // The entity's record, if another of its components is in already.
    const int index = e.Watcher() == &m ? e.WatchToken() : m.NewActor(e);
    Impl::Actor& a = m.actors[index];
    a.members.push_back(&c);
    a.dirty = true;
    m.Queue(index);
    c.actor_ = index;
    c.world_ = this;
    switch (c.Role()) {
        case PhysicsRole::Body: {
            auto& rb = static_cast<RigidBody&>(c);
            if (a.body)
                m.runtime.Log().Write("physics: " + e.UniqueName() + " has a second RigidBody; it is ignored");
            else
                a.body = &rb;
            if (!rb.isKinematic && rb.mass <= 0.0f)
                m.runtime.Log().Write("physics: " + e.UniqueName() + " RigidBody mass " + std::to_string(rb.mass) +
                                      " is not above 0; simulated as 0.001");
            break;
        }
        case PhysicsRole::Mover: {
            auto& mover = static_cast<CharacterMover&>(c);
            if (a.mover)
                m.runtime.Log().Write("physics: " + e.UniqueName() + " has a second CharacterMover; it is ignored");
            else
                a.mover = &mover;
            if (mover.layer < 0 || mover.layer > 31)
                m.runtime.Log().Write("physics: " + e.UniqueName() + " CharacterMover layer " +
                                      std::to_string(mover.layer) + " is outside 0..31; using 0");
            break;
        }
        case PhysicsRole::Collider: {
            auto& col = static_cast<Collider&>(c);
            a.colliders.push_back(&col);
            if (col.Shape() == ColliderShape::Capsule) {
                const auto& cap = static_cast<const CapsuleCollider&>(col);
                if (cap.direction < 0 || cap.direction > 2)
                    m.runtime.Log().Write("physics: " + e.UniqueName() + " CapsuleCollider direction " +
                                          std::to_string(cap.direction) + " is not 0, 1 or 2; using the nearest");
            }
            if (col.layer < 0 || col.layer > 31)
                m.runtime.Log().Write("physics: " + e.UniqueName() + " collider layer " + std::to_string(col.layer) +
                                      " is outside 0..31; using 0");
            break;
        }
    }
    if (a.body && a.mover && (static_cast<Component*>(a.body) == &c || static_cast<Component*>(a.mover) == &c))
        m.runtime.Log().Write("physics: " + e.UniqueName() + " has a CharacterMover; its RigidBody is ignored");
}

void PhysicsWorld::Leave(PhysicsComponent& c) {
    if (c.actor_ < 0) return;
    Impl& m = *impl_;
    const int index = c.actor_;
    Impl::Actor& a = m.actors[index];
    c.actor_ = -1;
    a.members.erase(std::remove(a.members.begin(), a.members.end(), &c), a.members.end());
    switch (c.Role()) {
        case PhysicsRole::Body:
            if (a.body == &c) {
                // A body that leaves the world loses its motion; one set while
                // it is out applies when it returns.
                auto& rb = static_cast<RigidBody&>(c);
                m.DropRigid(index);
                a.body = nullptr;
                rb.velocity_ = glm::vec3(0.0f);
                rb.angularVelocity_ = glm::vec3(0.0f);
            }
            break;
        case PhysicsRole::Mover:
            if (a.mover == &c) a.mover = nullptr;
            break;
        case PhysicsRole::Collider:
            a.colliders.erase(std::remove(a.colliders.begin(), a.colliders.end(), &c), a.colliders.end());
            break;
    }
    if (a.members.empty()) {
        m.FreeActor(index);
    } else {
        a.dirty = true;
        m.Queue(index);
    }
}

void PhysicsWorld::Removed(Entity& e) {
    Impl& m = *impl_;
    // Before this frame's end-of-frame hook, that hook delivers while the
    // entity can still be read; after it, the entity is freed first.
    if (!m.frameClosing) return;
    for (const auto& owed : m.contacts.OwedExits())
        if (owed.departed.entity == &e) {
            m.DeliverOwed();
            return;
        }
}

void PhysicsWorld::Refresh(PhysicsComponent& c) {
    if (c.actor_ < 0) return;
    impl_->actors[c.actor_].dirty = true;
    impl_->Queue(c.actor_);
}

int PhysicsWorld::Impl::NewActor(Entity& e) {
    int index;
    if (!freeActors.empty()) {
        index = freeActors.back();
        freeActors.pop_back();
    } else {
        index = int(actors.size());
        actors.emplace_back();
    }
    Actor& a = actors[index];
    a = Actor{};
    a.used = true;
    a.entity = &e;
    a.serial = nextSerial++;
    // Moves of the entity (and of its parents) list the record for following.
    e.Watch(this, index);
    return index;
}

void PhysicsWorld::Impl::FreeActor(int index) {
    Actor& a = actors[index];
    Entity* entity = a.entity;
    // The entity's open contacts end: each other side is owed its exit.
    contacts.Depart(a.serial);
    Teardown(index);
    entity->Watch(nullptr, -1);
    a = Actor{};
    freeActors.push_back(index);
    // A removal after this frame's end-of-frame hook (a delayed removal
    // that falls due) frees the entity before any later hook: deliver now.
    if (frameClosing && entity->IsRemoved()) DeliverOwed();
}

}  // namespace engine
