// A level made of the real level kit (assets/prefabs/LevelKit.json: the hero,
// its sounds, the main camera, the level controller with its screen and the
// sea), a floor to stand on, the level's checkpoints and tagged volumes parked
// far away that a test moves onto the hero to make a contact. It runs on a
// real Runtime with the physics world, scripted input and UI, the silent sound
// backend, the animation library over assets/, the in-memory store and
// scripted adverts.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "support/trace_lines.h"
#include "app/runner.h"
#include "engine/ads/scripted_ad_network.h"
#include "engine/anim/anim.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/game_math.h"
#include "engine/services/platform_services.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/store/store.h"
#include "engine/ui/ui.h"
#include "game/level/camera_follow.h"
#include "game/level/game_controller.h"
#include "game/level/player_controller.h"

namespace herofx {

struct Volume {
    std::string name;
    std::string tag;
};

struct LevelLayout {
    glm::vec3 heroAt{0.0f};
    // The main camera's Euler angles; identity makes the stick the world axes.
    glm::vec3 cameraEuler{0.0f};
    std::vector<Volume> volumes;
    std::vector<glm::vec3> checkpoints{{0.0f, 0.0f, 10.0f}};
    bool ground = true;
    // Runs last, while the scene is still building.
    std::function<void(engine::Scene&)> extra;
};

class HeroGame {
public:
    engine::Runtime runtime;
    engine::MemoryStore store;
    engine::InputState input;
    engine::Ui ui{runtime, input};
    engine::PhysicsWorld physics{runtime};
    engine::SilentAudioBackend silence;
    engine::AudioSystem audio{silence, SHARDHOP_ASSET_DIR};
    engine::AnimationLibrary animations{SHARDHOP_ASSET_DIR};
    engine::ScriptedAdNetwork ads{runtime};
    engine::PlatformServices platform{runtime, "com.shardhop.test",
                                      [](const std::string&, std::string&) { return true; }};
    std::unique_ptr<engine::JsonSceneSource> files;

    HeroGame() {
        app::RegisterAllComponents(runtime.Registry());
        files = std::make_unique<engine::JsonSceneSource>(SHARDHOP_ASSET_DIR, runtime.Registry());
        runtime.Provide<engine::KeyValueStore>(&store);
        runtime.Provide(&physics);
        runtime.Provide(&audio);
        runtime.Provide(&animations);
        runtime.Provide(&input);
        runtime.Provide(&ui);
        runtime.Provide<engine::AdService>(&ads);
        runtime.Provide(&platform);
        runtime.AddSystem(&ui);
        runtime.AddSystem(&ads);
        runtime.AddSystem(&physics);
        runtime.AddSystem(&audio);
        runtime.SetSceneSource(&source_);
        traceFile_ = open_memstream(&traceText_, &traceSize_);
        runtime.GetTrace().Attach(traceFile_);
    }
    ~HeroGame() {
        runtime.Shutdown();
        runtime.GetTrace().Attach(nullptr);
        std::fclose(traceFile_);
        std::free(traceText_);
    }

    void Load(LevelLayout layout) {
        source_.layout = std::move(layout);
        source_.files = files.get();
        runtime.LoadScene("Level-1");
    }
    void Frames(int n, float fps = 60.0f) {
        for (int i = 0; i < n; ++i) runtime.Frame(1.0f / fps);
    }
    void Seconds(float s, float fps = 60.0f) { Frames(static_cast<int>(s * fps + 0.5f), fps); }

    engine::Scene& Scene() { return runtime.GetScene(); }
    // A scene-unique name, or "Parent/Child" for a child of it.
    engine::Entity* Find(const std::string& name) {
        const size_t slash = name.find('/');
        engine::Entity* e = Scene().FindByUniqueName(name.substr(0, slash));
        if (e == nullptr || slash == std::string::npos) return e;
        return e->FindChild(name.substr(slash + 1));
    }
    engine::Entity& Named(const std::string& name) {
        engine::Entity* e = Find(name);
        if (!e) throw std::runtime_error("no entity " + name);
        return *e;
    }
    engine::Entity& Hero() { return Named("Player"); }
    game::PlayerController& Pc() { return *Hero().Get<game::PlayerController>(); }
    game::GameController& Gc() { return *Named("GameController").Get<game::GameController>(); }
    engine::AudioListener& CamListener() { return *Named("MainCamera").Get<engine::AudioListener>(); }
    bool Playing(const std::string& sound) { return Named(sound).Get<engine::AudioSource>()->IsPlaying(); }

    void Stick(float x, float y) { input.SetStick(engine::StickControl::Steer, glm::vec2(x, y)); }
    // Moves a parked volume onto the hero: the contact begins in the next step.
    void Touch(const char* volume) { Named(volume).SetPosition(Hero().Position()); }

    // Trace lines so far that contain every one of `parts`.
    std::vector<std::string> Trace(std::initializer_list<std::string> parts) {
        std::fflush(traceFile_);
        return test_support::MatchingLines(std::string_view(traceText_, traceSize_), parts);
    }

private:
    struct Source : engine::SceneSource {
        LevelLayout layout;
        engine::JsonSceneSource* files = nullptr;
        void Build(engine::Scene& s, const std::string& name) override;
        bool Exists(const std::string& name) const override { return name == "Level-1" || name == "Level-2"; }
    };
    Source source_;
    std::FILE* traceFile_ = nullptr;
    char* traceText_ = nullptr;
    size_t traceSize_ = 0;
};

inline void HeroGame::Source::Build(engine::Scene& s, const std::string& name) {
    const glm::quat none(1, 0, 0, 0);
    files->Prefab("LevelKit")->Build(s, glm::vec3(0.0f), none);
    s.FindByUniqueName("Player")->SetPosition(layout.heroAt);

    // The camera where the test wants it: closer than the kit's, turned by the layout.
    engine::Entity& camera = *s.FindByUniqueName("MainCamera");
    auto& follow = *camera.Get<game::CameraFollow>();
    follow.offsetY = 4.5f;
    follow.offsetZ = -4.0f;
    camera.SetPosition(layout.heroAt + glm::vec3(0.0f, 4.5f, -4.0f));
    camera.SetEulerAngles(layout.cameraEuler);

    auto& gc = *s.FindByUniqueName("GameController")->Get<game::GameController>();
    for (const glm::vec3& p : layout.checkpoints) gc.revivePoints.push_back(&files->Prefab("Checkpoint")->Build(s, p, none));

    if (layout.ground) {
        engine::Entity& ground = s.CreateEntity("Ground");
        ground.SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
        ground.Add<engine::BoxCollider>().size = glm::vec3(200.0f, 1.0f, 200.0f);
    }

    // Parked far apart so none touches anything until a test moves it.
    float z = 0.0f;
    for (const Volume& v : layout.volumes) {
        engine::Entity& e = s.CreateEntity(v.name);
        e.SetTag(v.tag);
        e.SetPosition(glm::vec3(500.0f, 0.0f, z += 20.0f));
        auto& box = e.Add<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = glm::vec3(1.0f, 1.0f, 1.0f);
        box.centre = glm::vec3(0.0f, 0.5f, 0.0f);
    }
    if (layout.extra) layout.extra(s);
    (void)name;
}

}  // namespace herofx
