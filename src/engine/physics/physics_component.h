// PhysicsComponent: what RigidBody, the colliders and CharacterMover share.
// While its entity is active in the hierarchy the component is part of the
// PhysicsWorld (joined in OnEnable, gone in OnDisable and OnRemove); it holds
// only the index of its entity's record there, never a Bullet object.
#pragma once
#include <cstdint>

#include "engine/scene/component.h"

namespace engine {

class PhysicsWorld;

// What a physics component is to its entity's record in the world.
enum class PhysicsRole : uint8_t { Body, Mover, Collider };

class PhysicsComponent : public Component {
public:
    explicit PhysicsComponent(PhysicsRole role) : role_(role) {}
    PhysicsRole Role() const { return role_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnRemove() override;

    // True while the component takes part in a world.
    bool InWorld() const { return actor_ >= 0; }
    // Call after changing author values at run time (sizes, mass, kinematic).
    void Refresh();

protected:
    PhysicsWorld* World() const { return actor_ >= 0 ? world_ : nullptr; }

private:
    friend class PhysicsWorld;
    const PhysicsRole role_;
    PhysicsWorld* world_ = nullptr;
    int32_t actor_ = -1;
};

}  // namespace engine
