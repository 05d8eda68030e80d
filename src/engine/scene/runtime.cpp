/*
 * Drives the game frame by frame and keeps services and systems across scene loads. Frame adds the
 * elapsed time to an accumulator, spends it in fixed steps, runs the systems' hooks and the
 * scene's callbacks in stages, and loads a waiting scene last. LoadScene and Shutdown tell the
 * systems before clearing the scene, while services are still registered, so removal callbacks can
 * reach them.
 */
#include "engine/scene/runtime.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace engine {

Runtime::Runtime(uint64_t seed) : random_(seed), trace_(clock_), routines_(clock_) {
    scene_ = std::make_unique<Scene>(*this);
    log_.AddSink([this](std::string_view line) { trace_.Emit("log").Str("text", line); });
}

EngineSystem::~EngineSystem() {
    if (runtime_) runtime_->RemoveSystem(this);
}

Runtime::~Runtime() { Shutdown(); }

void Runtime::MissingService(const std::type_info& type) {
    int status = 0;
    // The demangled name is allocated with malloc, so free is its deleter; if demangling fails,
    // the raw type name goes into the message.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    std::free);
    const std::string name = status == 0 && readable ? readable.get() : type.name();
    throw std::logic_error("the service " + name + " was never provided to the runtime");
}

void Runtime::ProvideService(const std::type_info& type, void* service) {
    for (ProvidedService& p : services_)
        if (*p.type == type) {
            p.service = service;
            return;
        }
    services_.push_back({&type, service});
}

void* Runtime::FindByName(const std::type_info& type) const {
    for (const ProvidedService& p : services_)
        if (*p.type == type) return p.service;
    return nullptr;
}

void Runtime::AddSystem(EngineSystem* system) {
    if (system->runtime_ && system->runtime_ != this) system->runtime_->RemoveSystem(system);
    system->runtime_ = this;
    // A system added twice keeps its first place in the order and is not called twice in a stage.
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Runtime::RemoveSystem(EngineSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
    if (system->runtime_ == this) system->runtime_ = nullptr;
}

void Runtime::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    for (EngineSystem* s : systems_) s->SceneClearing();
    scene_->Clear();
    // A system may outlive the runtime: with its link cleared, its destructor no longer calls
    // RemoveSystem.
    for (EngineSystem* s : systems_) s->runtime_ = nullptr;
    systems_.clear();
    services_.clear();
}

void Runtime::LoadScene(const std::string& name) {
    // Checked before anything is discarded, so without a source the current scene stays as it is.
    if (!source_) throw std::runtime_error("no scene source to load \"" + name + "\" from");
    for (EngineSystem* s : systems_) s->SceneClearing();
    scene_->Clear();
    accumulator_ = 0.0;
    clock_.StartScene();
    scene_->BeginBuild(name);
    try {
        source_->Build(*scene_, name);
    } catch (...) {
        scene_->AbortBuild();  // no creation callback runs on a half-built scene
        for (EngineSystem* s : systems_) s->SceneClearing();
        scene_->Clear();
        throw;
    }
    for (EngineSystem* s : systems_) s->SceneBuilt(*scene_);
    scene_->FinishBuild();
    trace_.Emit("scene").Str("name", name);
    if (onSceneLoaded) onSceneLoaded(name);
}

void Runtime::Frame(float seconds) {
    clock_.BeginFrame(seconds);
    timings_ = {};
    const auto start = std::chrono::steady_clock::now();
    {
        ScopedStageTime t(timings_.input);
        for (EngineSystem* s : systems_) s->Input();
    }
    // From an empty accumulator, a frame of 0.05 s runs two steps and leaves about 0.01 s for the
    // next frame.
    accumulator_ += seconds;
    // A step is due when a whole 0.02 s has built up; the tolerance keeps
    // 50 frames per second at exactly one step a frame despite float dust.
    while (accumulator_ + 1e-7 >= kFixedStep) {
        accumulator_ -= kFixedStep;
        // The tolerance can let a step run a hair early, leaving a tiny negative rest, which is
        // dropped.
        if (accumulator_ < 0.0) accumulator_ = 0.0;
        scene_->RunFixedUpdate();
        ScopedStageTime t(timings_.physics);
        for (EngineSystem* s : systems_) s->PhysicsStep(kFixedStep);
    }
    for (EngineSystem* s : systems_) s->Buttons();
    scene_->RunUpdate();
    routines_.Tick();
    scene_->RunLateUpdate();
    for (EngineSystem* s : systems_) s->EndOfFrame();
    scene_->FinishFrame();
    if (!scene_->PendingLoad().empty() && (!sceneReady || sceneReady(scene_->PendingLoad())))
        LoadScene(scene_->TakePendingLoad());
    const double all = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Logic is the remainder: 10 ms in all, less 1 of input, 2 of physics and 3 of animation,
    // gives 4. The components' FixedUpdate and a scene load in this frame count here too.
    timings_.logic = std::max(0.0, all - timings_.input - timings_.physics - timings_.animation);
}

}  // namespace engine
