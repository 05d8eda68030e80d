// Small code-built fixtures for the runtime tests.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/runtime.h"

namespace fixtures {

using Events = std::vector<std::string>;

// Records every callback it receives into a shared log, prefixed by its label.
class Recorder : public engine::Component {
public:
    Events* log = nullptr;
    std::string label;
    std::function<void(Recorder&)> onCreate;
    std::function<void(Recorder&)> onUpdate;

    void Note(const std::string& what) {
        if (log) log->push_back(label + ":" + what);
    }
    void OnCreate() override {
        Note("create");
        if (onCreate) onCreate(*this);
    }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void Update() override {
        Note("update");
        if (onUpdate) onUpdate(*this);
    }
    void FixedUpdate() override { Note("fixed"); }
    void LateUpdate() override { Note("late"); }
    void OnTriggerEnter(engine::Entity& other) override { Note("enter " + other.Name()); }
};

// Records the frame stages the runtime runs.
class StageRecorder : public engine::EngineSystem {
public:
    explicit StageRecorder(Events& log) : log_(log) {}
    void Input() override { log_.push_back("input"); }
    void PhysicsStep(float) override { log_.push_back("physics"); }
    void Buttons() override { log_.push_back("buttons"); }
    void EndOfFrame() override { log_.push_back("end"); }

private:
    Events& log_;
};

// A scene source whose scenes are functions that build entities in code.
class CodeScenes : public engine::SceneSource {
public:
    std::map<std::string, std::function<void(engine::Scene&)>> scenes;
    void Build(engine::Scene& scene, const std::string& name) override {
        auto it = scenes.find(name);
        if (it == scenes.end()) throw std::runtime_error("unknown scene \"" + name + "\"");
        it->second(scene);
    }
    bool Exists(const std::string& name) const override { return scenes.count(name) > 0; }
};

}  // namespace fixtures
