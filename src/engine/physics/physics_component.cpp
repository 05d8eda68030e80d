/*
 * Joins the component to the PhysicsWorld on enable and takes it out on disable or removal; world_
 * set with actor_ at 0 or above marks it as joined.
 */
#include "engine/physics/physics_component.h"

#include "engine/physics/physics_world.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"

namespace engine {

void PhysicsComponent::OnEnable() {
    PhysicsWorld* world = GetRuntime().Find<PhysicsWorld>();
    // A missing service is logged, not fatal: the component stays unjoined and World() stays null.
    if (!world) {
        Log().Write("physics: no PhysicsWorld is provided; " + GetEntity().UniqueName() + " is not simulated");
        return;
    }
    world->Join(*this);
}

// A component that never joined still has actor_ -1 and skips this.
void PhysicsComponent::OnDisable() {
    if (world_ && actor_ >= 0) world_->Leave(*this);
}

void PhysicsComponent::OnRemove() {
    if (world_ && actor_ >= 0)
        world_->Leave(*this);
    else if (PhysicsWorld* world = GetRuntime().Find<PhysicsWorld>())
        world->Removed(GetEntity());  // left earlier (deactivated): exits may still be owed
}

void PhysicsComponent::Refresh() {
    if (world_ && actor_ >= 0)
        world_->Refresh(*this);
    else if (PhysicsWorld* world = GetRuntime().Find<PhysicsWorld>())
        world->Refresh(*this);  // hidden: built afresh when shown
}

}  // namespace engine
