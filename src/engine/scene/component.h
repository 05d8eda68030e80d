// Component: one piece of behaviour attached to an entity. The host calls it
// at fixed moments; a component overrides only the callbacks it needs, and
// only components that override Update/FixedUpdate/LateUpdate are visited.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/routine/routine.h"
#include "engine/scene/handle.h"

namespace engine {

class Entity;
class Scene;
class Runtime;
class GameClock;
class Random;
class DebugLog;
class ObjectPool;

// A component owns its timed routines (RoutineOwner).
class Component : public RoutineOwner {
public:
    virtual ~Component();
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Runs the first time the entity is active in the hierarchy: for a loaded
    // scene after every entity of the scene exists (file order), for a clone at
    // once, for a later activation when it happens.
    virtual void OnCreate() {}
    // Runs each time the entity becomes active / inactive in the hierarchy
    // (after OnCreate on the first activation). Engine components use these to
    // join and leave their services.
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Every frame, after the physics steps and button handlers.
    virtual void Update() {}
    // Every fixed physics step (0.02 s), before the world steps.
    virtual void FixedUpdate() {}
    // After every Update of the frame and the due timed routines.
    virtual void LateUpdate() {}
    // A trigger contact with `other` began / ended.
    virtual void OnTriggerEnter(Entity& other) {}
    virtual void OnTriggerExit(Entity& other) {}
    // The entity is being removed (or its scene discarded).
    virtual void OnRemove() {}

    Entity& GetEntity() const { return *entity_; }
    Scene& GetScene() const;
    Runtime& GetRuntime() const;
    const GameClock& Clock() const;
    Random& Rng() const;
    const DebugLog& Log() const;
    // The runtime's service of type S (physics, audio, ui, store, ads, ...);
    // asserts that it exists.
    template <class S>
    S& Service() const;

    // Starts a timed routine owned by this component; its first step runs now.
    // Does nothing when the entity is not active in the hierarchy.
    void StartRoutine(Routine routine);
    // Ends every routine of this component.
    void StopAllRoutines();

    bool IsCreated() const { return created_; }

private:
    friend class Entity;
    friend class Scene;
    // After the owner's routine count, so the flags fill the word it leaves.
    bool created_ = false;
    bool enabled_ = false;
    bool alive_ = true;
    uint8_t callbacks_ = 0;
    Entity* entity_ = nullptr;
};

// Destroys a component that Entity::Add made and gives its room back: to its
// scene's pool, or to the heap when it was not pooled (no pool).
struct ComponentDeleter {
    ObjectPool* pool = nullptr;
    int sizeClass = -1;
    void operator()(Component* c) const;
};
using ComponentPtr = std::unique_ptr<Component, ComponentDeleter>;

}  // namespace engine
