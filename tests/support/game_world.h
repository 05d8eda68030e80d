// A small world for testing game components built in code: a real Runtime
// with the physics world, the silent sound backend and the animation library
// over assets/, every component type registered, and the trace kept so a
// test can read what happened as a log of timed events.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "app/runner.h"
#include "engine/ads/scripted_ad_network.h"
#include "engine/anim/anim.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/physics.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "engine/store/store.h"

namespace test_support {

// One trace event as a test compares it: time, kind, entity and the detail
// that matters ("trigger Drop", "play", "value false").
struct WorldEvent {
    double t = 0.0;
    std::string ev, entity, detail;
};

// A template that clones a bare entity of a given name: a stand-in effect
// whose place and rotation a test reads.
class MarkerTemplate : public engine::Template {
public:
    explicit MarkerTemplate(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const override { return name_; }
    glm::quat OwnRotation() const override { return glm::quat(1, 0, 0, 0); }
    engine::Entity& Build(engine::Scene& scene, const glm::vec3& position, const glm::quat& rotation) const override {
        engine::Entity& e = scene.CreateEntity(name_);
        e.SetPosition(position);
        e.SetRotation(rotation);
        return e;
    }
    static engine::TemplateRef Ref(std::string name) { return {std::make_shared<MarkerTemplate>(std::move(name))}; }

private:
    std::string name_;
};

class GameWorld {
public:
    engine::Runtime runtime;
    engine::PhysicsWorld physics{runtime};
    engine::SilentAudioBackend silence;
    engine::AudioSystem audio{silence, SHARDHOP_ASSET_DIR};
    engine::AnimationLibrary animations{SHARDHOP_ASSET_DIR};
    // For a level controller in the scene (the soundtrack reads it).
    engine::MemoryStore store;
    engine::ScriptedAdNetwork ads{runtime};

    GameWorld() {
        runtime.Provide<engine::KeyValueStore>(&store);
        app::RegisterAllComponents(runtime.Registry());
        runtime.Provide(&physics);
        runtime.Provide(&audio);
        runtime.Provide(&animations);
        runtime.Provide<engine::AdService>(&ads);
        runtime.AddSystem(&ads);
        runtime.AddSystem(&physics);
        runtime.AddSystem(&audio);
        traceFile_ = open_memstream(&traceText_, &traceSize_);
        runtime.GetTrace().Attach(traceFile_);
        runtime.GetScene().BeginBuild("Level-1");
    }
    ~GameWorld() {
        runtime.Shutdown();
        runtime.GetTrace().Attach(nullptr);
        std::fclose(traceFile_);
        std::free(traceText_);
    }

    engine::Scene& Scene() { return runtime.GetScene(); }
    engine::Entity& Make(const std::string& name, const glm::vec3& at = glm::vec3(0.0f),
                         const std::string& tag = "Untagged") {
        engine::Entity& e = Scene().CreateEntity(name);
        e.SetTag(tag);
        e.SetPosition(at);
        return e;
    }
    // Ends the build: the creation callbacks run now, at the clock's time.
    void Start() { Scene().FinishBuild(); }
    void Frames(int n, float fps = 60.0f) {
        for (int i = 0; i < n; ++i) runtime.Frame(1.0f / fps);
    }
    // Runs frames until the clock has reached `t` seconds of game time.
    void RunTo(double t, float fps = 60.0f) {
        while (runtime.Clock().Time() < t - 1e-6) runtime.Frame(1.0f / fps);
    }
    double Now() { return runtime.Clock().Time(); }

    // Every trace event so far of kind `ev` ("anim", "sound", "active",
    // "create", "remove"), optionally only those of one entity.
    std::vector<WorldEvent> Events(const std::string& ev, const std::string& entity = "") {
        std::fflush(traceFile_);
        std::vector<WorldEvent> out;
        const std::string text(traceText_, traceSize_);
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = text.find('\n', start);
            if (end == std::string::npos) break;
            const auto j = nlohmann::json::parse(text.substr(start, end - start), nullptr, false);
            start = end + 1;
            if (!j.is_object() || j.value("ev", "") != ev) continue;
            WorldEvent w;
            w.t = j.value("t", 0.0);
            w.ev = ev;
            w.entity = j.value("entity", "");
            if (!entity.empty() && w.entity != entity) continue;
            if (j.contains("trigger")) w.detail = "trigger " + j["trigger"].get<std::string>();
            if (j.contains("param")) w.detail = j["param"].get<std::string>() + (j.value("value", false) ? " true" : " false");
            if (j.contains("action")) w.detail = j["action"].get<std::string>();
            if (ev == "active") w.detail = j.value("value", false) ? "shown" : "hidden";
            out.push_back(w);
        }
        return out;
    }
    // Times of the events of one kind, entity and detail.
    std::vector<double> Times(const std::string& ev, const std::string& entity, const std::string& detail) {
        std::vector<double> out;
        for (const auto& w : Events(ev, entity))
            if (w.detail == detail) out.push_back(w.t);
        return out;
    }

private:
    std::FILE* traceFile_ = nullptr;
    char* traceText_ = nullptr;
    size_t traceSize_ = 0;
};

}  // namespace test_support
