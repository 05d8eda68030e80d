/*
 * Ties each concrete physics component type to its name in the registry; the Collider base has no
 * entry, only its three shapes.
 */
#include "engine/physics/physics.h"

#include "engine/scene/schema.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<RigidBody>("RigidBody");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<CharacterMover>("CharacterMover");
}

}  // namespace engine
