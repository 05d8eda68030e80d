// Physics: the Bullet-backed world of the running scene and the components
// that scene files author. Rigid bodies (dynamic or kinematic) fall, take
// velocities and impulses; box, sphere and capsule colliders block or, as
// triggers, report begin/end contacts to both entities' components after each
// fixed step; a character mover slides a capsule by explicit moves; ray casts
// and sphere overlaps query colliders by layer mask. Game code includes this
// header only; Bullet stays inside this module.
#pragma once

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

class ComponentRegistry;

// Registers RigidBody, BoxCollider, SphereCollider, CapsuleCollider and
// CharacterMover under those names.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
