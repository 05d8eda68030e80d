/*
 * Makes the five concrete physics components known to the given registry; the shared bases
 * Collider and PhysicsComponent are not registered.
 */
#include "engine/physics/physics.h"

#include "engine/scene/schema.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<RigidBody>();
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<CharacterMover>();
}

}  // namespace engine
