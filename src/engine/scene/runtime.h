// Runtime: the host that outlives scenes. It owns the clock, the random
// generator, the debug log, the trace, the timed-routine scheduler, the
// component registry, the one Scene, and pointers to the services (physics,
// audio, ui, input, store, ads, platform) that the app plugs in. Frame() runs
// one frame in the documented order.
#pragma once
#include <chrono>
#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/platform/clock.h"
#include "engine/platform/debug_log.h"
#include "engine/platform/random.h"
#include "engine/platform/trace.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene.h"
#include "engine/scene/schema.h"

namespace engine {

// A service that takes part in the frame. Every hook is optional.
// Where the last frame's processor time went, in seconds: the systems'
// input stage, the physics steps, the components' code and routines (logic),
// and the animators and clip players within it (animation, also counted in
// nothing else). For the frame overlay and the frame log.
struct FrameTimings {
    double input = 0.0;
    double physics = 0.0;
    double logic = 0.0;
    double animation = 0.0;
};

// Adds the seconds of its scope to a figure of FrameTimings; with `on`
// false it reads no clock and adds nothing.
class ScopedStageTime {
public:
    explicit ScopedStageTime(double& into, bool on = true) : into_(on ? &into : nullptr) {
        if (into_) start_ = std::chrono::steady_clock::now();
    }
    ~ScopedStageTime() {
        if (into_) *into_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    ScopedStageTime(const ScopedStageTime&) = delete;
    ScopedStageTime& operator=(const ScopedStageTime&) = delete;

private:
    double* into_;
    std::chrono::steady_clock::time_point start_;
};

class EngineSystem {
public:
    EngineSystem() = default;
    EngineSystem(const EngineSystem&) = delete;
    EngineSystem& operator=(const EngineSystem&) = delete;
    // A system that goes away before its runtime leaves the runtime's frame.
    virtual ~EngineSystem();
    // Stage 1: device or scripted input for this frame.
    virtual void Input() {}
    // Stage 2, once per fixed step after the components' FixedUpdate: step the
    // world and deliver trigger contacts.
    virtual void PhysicsStep(float dt) {}
    // Stage 3: button presses of this frame call their handlers.
    virtual void Buttons() {}
    // After the late updates, before removals and scene loads.
    virtual void EndOfFrame() {}
    // The scene's entities are about to be discarded.
    virtual void SceneClearing() {}
    // A load has built every entity of the scene; their creation callbacks
    // come next. A system that many of them join makes room here (a scene
    // has no more renderers or physics records than it has entities, give
    // or take a few).
    virtual void SceneBuilt(const Scene& scene) {}

private:
    friend class Runtime;
    Runtime* runtime_ = nullptr;
};

// Builds a scene by name; throws an exception with a clear message on error.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual void Build(Scene& scene, const std::string& name) = 0;
    virtual bool Exists(const std::string& name) const = 0;
};

class Runtime {
public:
    static constexpr float kFixedStep = 0.02f;

    explicit Runtime(uint64_t seed = 1);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    GameClock& Clock() { return clock_; }
    Random& Rng() { return random_; }
    DebugLog& Log() { return log_; }
    Trace& GetTrace() { return trace_; }
    RoutineScheduler& Routines() { return routines_; }
    Scene& GetScene() { return *scene_; }
    // The registry components are registered into.
    ComponentRegistry& Registry() { return registry_; }
    // The component types this runtime's scene is built from: its own
    // registry, or one borrowed from another runtime (a validator's scratch
    // runtime looks types up in the game's registry).
    const ComponentRegistry& Types() const { return borrowed_ ? *borrowed_ : registry_; }
    void BorrowTypes(const ComponentRegistry& registry) { borrowed_ = &registry; }

    // Services are plain objects owned by the app; the runtime only points at them.
    template <class S>
    void Provide(S* service) {
        ProvideService(typeid(S), service);
    }
    // A short list, looked up by every component that joins a service (ten
    // thousand crystals join two each): the type's own type_info is found
    // by its address first, by the type's name only if it is not there.
    template <class S>
    S* Find() const {
        const std::type_info& type = typeid(S);
        for (const ProvidedService& p : services_)
            if (p.type == &type) return static_cast<S*>(p.service);
        return static_cast<S*>(FindByName(type));
    }
    // The service, which must have been provided: asking for one that never
    // was is a fault of the app's wiring and throws std::logic_error naming
    // the service, in every build.
    template <class S>
    S& Get() const {
        S* s = Find<S>();
        if (!s) MissingService(typeid(S));
        return *s;
    }

    // Systems run in the order they were added; a system destroyed first
    // removes itself.
    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);
    const std::vector<EngineSystem*>& Systems() const { return systems_; }
    void SetSceneSource(SceneSource* source) { source_ = source; }
    SceneSource* GetSceneSource() const { return source_; }

    // Discards the current scene and builds `name` now. Throws on a load error
    // (the old scene is gone either way).
    void LoadScene(const std::string& name);
    // One frame of `seconds`. A scene load requested during the frame happens
    // at its end; its errors are thrown from here.
    void Frame(float seconds);
    // Seconds accumulated towards the next physics step, as a 0..1 fraction
    // (for drawing bodies between steps).
    float StepAlpha() const { return accumulator_ / kFixedStep; }
    // The current (during a frame) or last frame's timings.
    FrameTimings& Timings() { return timings_; }
    const FrameTimings& Timings() const { return timings_; }
    // Whether the animation figure is measured. It is timed per animator and
    // clip player, two clock reads each, which a level of many spinning
    // crystals feels: off unless someone shows or logs the figures (the
    // window); off, the animation's time counts as logic.
    void SetTimingAnimation(bool on) { timingAnimation_ = on; }
    bool TimingAnimation() const { return timingAnimation_; }

    // Discards the scene while the services still exist, then forgets the
    // services. Whoever owns services destroys them only after this (the
    // destructor calls it too, for runtimes without services).
    void Shutdown();

    // Called after every scene load (the app writes the "scene" trace event).
    std::function<void(const std::string&)> onSceneLoaded;
    // Asked at the end of a frame whose scene asked for another: while it
    // answers false the load waits (the scene plays on, and a later request
    // replaces the waiting one) and it is asked again the next frame. The
    // browser fetches a scene's music this way. Unset, the load is at once.
    std::function<bool(const std::string&)> sceneReady;

private:
    FrameTimings timings_;
    [[noreturn]] static void MissingService(const std::type_info& type);
    void ProvideService(const std::type_info& type, void* service);
    void* FindByName(const std::type_info& type) const;

    GameClock clock_;
    Random random_;
    DebugLog log_;
    Trace trace_;
    RoutineScheduler routines_;
    ComponentRegistry registry_;
    const ComponentRegistry* borrowed_ = nullptr;
    std::unique_ptr<Scene> scene_;
    struct ProvidedService {
        const std::type_info* type;
        void* service;
    };
    std::vector<ProvidedService> services_;
    std::vector<EngineSystem*> systems_;
    SceneSource* source_ = nullptr;
    double accumulator_ = 0.0;
    bool shutDown_ = false;
    bool timingAnimation_ = false;
};

template <class S>
S& Component::Service() const {
    return GetRuntime().Get<S>();
}

}  // namespace engine
