// Code-built physics fixtures: a runtime with a PhysicsWorld provided and
// added as a system, helpers to build entities with bodies and colliders, and
// a component that records the trigger contacts it receives.
#pragma once
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/scene/runtime.h"

namespace physics_fixtures {

using Lines = std::vector<std::string>;

// Writes "<entity> enter <other>" / "<entity> exit <other>" into a shared log.
class ContactLog : public engine::Component {
public:
    Lines* sink = nullptr;
    std::function<void(ContactLog&, engine::Entity&)> onEnter;
    std::function<void(ContactLog&, engine::Entity&)> onExit;
    void OnTriggerEnter(engine::Entity& other) override {
        if (sink) sink->push_back(GetEntity().Name() + " enter " + other.Name());
        if (onEnter) onEnter(*this, other);
    }
    void OnTriggerExit(engine::Entity& other) override {
        if (sink) sink->push_back(GetEntity().Name() + " exit " + other.Name());
        if (onExit) onExit(*this, other);
    }
};

// Runs a function every fixed step (before the world steps) or every frame.
class Driver : public engine::Component {
public:
    std::function<void(engine::Entity&)> fixed;
    std::function<void(engine::Entity&)> frame;
    void FixedUpdate() override {
        if (fixed) fixed(GetEntity());
    }
    void Update() override {
        if (frame) frame(GetEntity());
    }
};

class CodeScenes : public engine::SceneSource {
public:
    std::map<std::string, std::function<void(engine::Scene&)>> scenes;
    void Build(engine::Scene& scene, const std::string& name) override {
        auto it = scenes.find(name);
        if (it == scenes.end()) throw std::runtime_error("unknown scene " + name);
        it->second(scene);
    }
    bool Exists(const std::string& name) const override { return scenes.count(name) > 0; }
};

struct World {
    engine::Runtime runtime;
    engine::PhysicsWorld physics{runtime};
    Lines contacts;

    World() {
        runtime.Provide(&physics);
        runtime.AddSystem(&physics);
    }
    // The scene's components leave the world before the world goes.
    ~World() { runtime.Shutdown(); }

    engine::Scene& Scene() { return runtime.GetScene(); }

    // Builds entities in code; creation callbacks run at the end.
    void Build(const std::function<void(engine::Scene&)>& f) {
        Scene().BeginBuild("Physics");
        f(Scene());
        Scene().FinishBuild();
    }
    // Frames of exactly one fixed step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(engine::Runtime::kFixedStep);
    }
    void Seconds(float s) { Steps(int(s / engine::Runtime::kFixedStep + 0.5f)); }

    ContactLog& Watch(engine::Entity& e) {
        auto& c = e.Add<ContactLog>();
        c.sink = &contacts;
        return c;
    }
};

inline engine::Entity& MakeBox(engine::Scene& s, const std::string& name, glm::vec3 pos, glm::vec3 size,
                               bool trigger = false, int32_t layer = 0) {
    auto& e = s.CreateEntity(name);
    e.SetPosition(pos);
    auto& box = e.Add<engine::BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    box.layer = layer;
    return e;
}

inline engine::RigidBody& MakeBall(engine::Scene& s, const std::string& name, glm::vec3 pos, float radius = 0.5f,
                                   bool trigger = false) {
    auto& e = s.CreateEntity(name);
    e.SetPosition(pos);
    auto& rb = e.Add<engine::RigidBody>();
    auto& sphere = e.Add<engine::SphereCollider>();
    sphere.radius = radius;
    sphere.isTrigger = trigger;
    return rb;
}

}  // namespace physics_fixtures
