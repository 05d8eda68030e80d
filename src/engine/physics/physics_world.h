// PhysicsWorld: the service that simulates the scene's bodies and colliders in
// fixed steps and delivers trigger contacts after each step.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/runtime.h"

namespace engine {

class PhysicsComponent;
class RigidBody;
class CharacterMover;

// Every layer; a mask is a set of bits (1 << layer).
inline constexpr int32_t kAllLayers = -1;

struct RaycastHit {
    Entity* entity = nullptr;  // the entity that carries the hit collider
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// Which sides of the capsule a CharacterMover::Move touched.
enum MoverContact : uint32_t { kMoverNone = 0, kMoverSides = 1, kMoverAbove = 2, kMoverBelow = 4 };

class PhysicsWorld : public EngineSystem {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void SetGravity(const glm::vec3& g);
    glm::vec3 Gravity() const;

    // --- EngineSystem
    void Input() override;
    // Moves bodies whose entity was moved by code, steps the world once by dt,
    // writes dynamic bodies back to their entities, then delivers the trigger
    // contacts that ended and began.
    void PhysicsStep(float dt) override;
    // Contact ends whose departed entity was removed this frame are delivered
    // here, while that entity can still be read.
    void EndOfFrame() override;
    // Forgets every body, collider and open contact without delivering anything.
    void SceneClearing() override;
    // Room for a loaded scene's records (one per entity at most) before its
    // components join.
    void SceneBuilt(const Scene& scene) override;

    // --- queries (see colliders as they are now, including code moves)
    // Closest collider on a layer in `layerMask` along the ray. Colliders that
    // contain the origin are not hit; triggers only when `hitTriggers`.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int32_t layerMask,
                 RaycastHit* hit = nullptr, bool hitTriggers = false);
    // Entities with a collider on a layer in `layerMask` touching the sphere,
    // each once, in the order they joined the world. Returns their number.
    size_t OverlapSphere(const glm::vec3& centre, float radius, int32_t layerMask, std::vector<Entity*>& out,
                         bool hitTriggers = false);

    // Number of trigger contacts open now (pairs of entities).
    size_t OpenContactCount() const;

    // --- used by the physics components
    void Join(PhysicsComponent& c);
    void Leave(PhysicsComponent& c);
    // An entity that had already left (deactivated) is being removed.
    void Removed(Entity& e);
    // The component's author values changed: rebuild before the next use.
    void Refresh(PhysicsComponent& c);
    glm::vec3 Velocity(const RigidBody& b) const;
    void SetVelocity(RigidBody& b, const glm::vec3& v);
    glm::vec3 AngularVelocity(const RigidBody& b) const;
    void SetAngularVelocity(RigidBody& b, const glm::vec3& v);
    void AddImpulse(RigidBody& b, const glm::vec3& impulse);
    void AddForce(RigidBody& b, const glm::vec3& force);
    // Moves the mover's capsule by `displacement`, sliding along colliders, and
    // its entity with it. Returns MoverContact bits.
    uint32_t Move(CharacterMover& m, const glm::vec3& displacement);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
