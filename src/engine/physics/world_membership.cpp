// Membership: physics components join their entity's record in the world when
// they are enabled and leave it when disabled or removed. A hidden entity's
// record keeps its Bullet objects out of the world until the entity is shown
// again (or removed), so that a pooled projectile shown over and over builds
// nothing; author values changed meanwhile need Refresh(), as for a shown one.
#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "engine/physics/bullet_convert.h"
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
    // The entity's record, if another of its components is in already (or
    // the entity was hidden and is coming back).
    const int index = e.Watcher() == &m ? e.WatchToken() : m.NewActor(e);
    Impl::Actor& a = m.actors[index];
    if (a.parked) {
        if (std::find(a.members.begin(), a.members.end(), &c) != a.members.end()) {
            c.actor_ = index;
            c.world_ = this;
            // Back in full: the kept objects return before the next step or query.
            if (++a.present == a.members.size()) m.Queue(index);
            return;
        }
        // A component the entity did not have when it was hidden: built anew.
        m.Unfold(index);
    }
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
            // Room for its part now, so that the build in the next step adds
            // nothing to the heap (a clone made in play is built there).
            a.parts.reserve(a.colliders.size());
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
    const Entity& e = *a.entity;
    // Hidden, not removed (a pooled projectile, an effect): the record waits
    // for the entity, Bullet objects and all, so that showing it again builds
    // nothing.
    // One hidden before its first build (an effect pool warmed at a battle's
    // start) is built as it goes, so that its first use builds nothing either.
    if (!a.parked && !e.IsRemoved() && !e.ActiveInHierarchy()) {
        if (a.dirty) {
            m.Build(index);
            m.Reserve();
        }
        m.Park(index);
    }
    c.actor_ = -1;
    if (a.parked) {
        --a.present;
        return;
    }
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
    // A hidden entity's kept record goes with it.
    if (e.Watcher() == &m && m.actors[e.WatchToken()].parked) m.FreeActor(e.WatchToken());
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
    Impl& m = *impl_;
    int index = c.actor_;
    // A hidden entity's kept objects are then built afresh when it returns.
    const Entity& e = c.GetEntity();
    if (index < 0 && e.Watcher() == &m && m.actors[e.WatchToken()].parked) index = e.WatchToken();
    if (index < 0) return;
    m.actors[index].dirty = true;
    m.Queue(index);
}

void PhysicsWorld::SceneBuilt(const Scene& scene) {
    impl_->actors.reserve(impl_->actors.size() + scene.EntityCount());
    // One static collider an entity, as most have.
    impl_->broadphase.ReserveWaiting(scene.EntityCount());
}

int PhysicsWorld::Impl::NewActor(Entity& e) {
    int index;
    // A freed record was emptied by FreeActor.
    if (!freeActors.empty()) {
        index = freeActors.back();
        freeActors.pop_back();
    } else {
        index = int(actors.size());
        actors.emplace_back(&room);
    }
    Actor& a = actors[index];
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
    a = Actor(&room);
    freeActors.push_back(index);
    // A removal after this frame's end-of-frame hook (a delayed removal
    // that falls due) frees the entity before any later hook: deliver now.
    if (frameClosing && entity->IsRemoved()) DeliverOwed();
}

void PhysicsWorld::Impl::Park(int index) {
    Actor& a = actors[index];
    // The entity's open contacts end, as when it leaves for good.
    contacts.Depart(a.serial);
    Detach(index);
    a.parkedRigid = std::move(a.rigid);
    a.parked = true;
    a.present = a.members.size();
    a.follow = a.staleBounds = false;
    // A body that leaves the world loses its motion; one set while it is out
    // applies when it returns.
    if (a.body) {
        a.body->velocity_ = glm::vec3(0.0f);
        a.body->angularVelocity_ = glm::vec3(0.0f);
    }
}

void PhysicsWorld::Impl::Unfold(int index) {
    Actor& a = actors[index];
    Teardown(index);
    // Members not back yet join again as new ones.
    const auto away = [index](const PhysicsComponent* c) { return c->actor_ != index; };
    a.members.erase(std::remove_if(a.members.begin(), a.members.end(), away), a.members.end());
    a.colliders.erase(std::remove_if(a.colliders.begin(), a.colliders.end(), away), a.colliders.end());
    if (a.body && away(a.body)) a.body = nullptr;
    if (a.mover && away(a.mover)) a.mover = nullptr;
    a.dirty = true;
}

// The kept objects go back into the world where the entity now is, in the
// order a build adds them, and join as late as a build would: contacts and
// queries see a returning entity as a new one.
void PhysicsWorld::Impl::Unpark(int index) {
    Actor& a = actors[index];
    Entity& e = *a.entity;
    const glm::vec3 d = glm::abs(e.LossyScale() - a.scale);
    if (std::max({d.x, d.y, d.z}) > 1e-5f * std::max(1.0f, glm::length(a.scale))) {
        Unfold(index);
        Build(index);
        return;
    }
    a.parked = false;
    a.serial = nextSerial++;
    a.rigid = std::move(a.parkedRigid);
    const glm::vec3 pos = e.Position();
    const glm::quat rot = e.Rotation();
    if (a.moverObject) {
        a.moverObject->setWorldTransform(MakeTransform(MoverCentre(a, pos, rot), glm::quat(1, 0, 0, 0)));
        AddObject(a.moverObject.get());
    }
    if (a.rigid) {
        btRigidBody& body = *a.rigid;
        const btTransform t = MakeTransform(pos, rot);
        body.setWorldTransform(t);
        body.setInterpolationWorldTransform(t);
        body.clearForces();
        body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
        body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        world.addRigidBody(&body, -1, -1);
        world.updateSingleAabb(&body);
        if (a.kind == Kind::Dynamic) {
            dynamics.insert(std::lower_bound(dynamics.begin(), dynamics.end(), index), index);
            body.setLinearVelocity(ToBt(a.body->velocity_));
            body.setAngularVelocity(ToBt(a.body->angularVelocity_));
        }
    }
    for (Part& p : a.parts) {
        if (!p.object) continue;
        PlacePart(a, p, pos, rot);
        if (p.isStatic)
            AddStatic(p.object.get());
        else
            AddObject(p.object.get());
    }
}

}  // namespace engine
