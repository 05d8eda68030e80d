// A level made of the real level kit (assets/prefabs/LevelKit.json) with a
// few crystals and checkpoints of its own, the way a level file lays it out,
// run by a real Runtime with the in-memory store, the scripted advert network,
// the silent sound backend, the animation library over assets/ and a platform
// that only records the links it is asked to open. There is no physics world:
// the hero stays where a test puts it, and deaths come from the test. Scenes
// are rebuilt by name, so reloads and next levels happen as in the game.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "app/runner.h"
#include "engine/ads/scripted_ad_network.h"
#include "engine/anim/anim.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/services/platform_services.h"
#include "engine/scene/runtime.h"
#include "engine/store/store.h"
#include "engine/ui/bar.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui.h"
#include "game/game.h"
#include "game/level/camera_follow.h"
#include "game/level/checkpoint.h"
#include "game/level/game_controller.h"
#include "game/level/hero_scene_checks.h"
#include "game/level/level_scene_checks.h"
#include "game/level/player_controller.h"

namespace levelfx {

// The kit's star pictures.
inline constexpr const char* kYellow = "star_yellow.png";
inline constexpr const char* kBlue = "star_blue.png";
inline const std::vector<std::string> kStarSprites = {"stars_3.png", "stars_2.png", "stars_1.png", "stars_0.png"};

// What a level adds to the kit.
struct LevelLayout {
    int32_t crystals = 10;
    std::vector<glm::vec3> checkpoints{{10.0f, 0.0f, 0.0f}};
    glm::vec3 heroAt{0.0f};
    glm::vec3 finishAt{0.0f, 0.0f, 60.0f};
    // A level whose author forgot the countdown image.
    bool countdownImage = true;
};

// Builds a level scene the way a level file does: the kit first, then the
// level's crystals, checkpoints and finish, the checkpoints given to the
// controller and the hero put at its start.
inline void BuildLevel(engine::Scene& s, engine::JsonSceneSource& files, const LevelLayout& layout) {
    const glm::quat none(1, 0, 0, 0);
    files.Prefab("LevelKit")->Build(s, glm::vec3(0.0f), none);
    auto* gc = s.FindByUniqueName("GameController")->Get<game::GameController>();
    s.FindByUniqueName("Player")->SetPosition(layout.heroAt);
    if (!layout.countdownImage) gc->reviveTimer = {};
    for (int32_t i = 0; i < layout.crystals; ++i)
        files.Prefab("Crystal")->Build(s, glm::vec3(2.0f * float(i), 1.0f, 5.0f), none);
    for (const glm::vec3& p : layout.checkpoints) gc->revivePoints.push_back(&files.Prefab("Checkpoint")->Build(s, p, none));
    files.Prefab("Finish")->Build(s, layout.finishAt, none);
}

// The checks the validator runs on a level scene as authored.
inline std::vector<std::string> LevelProblems(const engine::Scene& s) {
    std::vector<std::string> problems;
    game::CheckLevelScene(s, problems);
    game::CheckHeroScene(s, problems);
    game::CheckRevivePoints(s, problems);
    engine::CheckUiScene(s, problems);
    return problems;
}

class Levels : public engine::SceneSource {
public:
    engine::JsonSceneSource* files = nullptr;
    std::map<std::string, LevelLayout> levels;
    // What the level checks said of the last level built, before it started.
    std::vector<std::string> authoredProblems;
    void Build(engine::Scene& scene, const std::string& name) override {
        if (name == "Start") {
            scene.CreateEntity("Menu");
            return;
        }
        auto it = levels.find(name);
        if (it == levels.end()) throw std::runtime_error("no scene \"" + name + "\"");
        BuildLevel(scene, *files, it->second);
        authoredProblems = LevelProblems(scene);
    }
    bool Exists(const std::string& name) const override { return name == "Start" || levels.count(name) > 0; }
};

// The runtime and its services; the services outlive the runtime's scene.
struct Game {
    engine::Runtime runtime;
    engine::MemoryStore store;
    engine::ScriptedAdNetwork ads{runtime};
    engine::SilentAudioBackend audioBackend;
    engine::AudioSystem audio{audioBackend, SHARDHOP_ASSET_DIR};
    engine::AnimationLibrary animations{SHARDHOP_ASSET_DIR};
    std::vector<std::string> openedUrls;
    engine::PlatformServices platform{runtime, "com.shardhop.test", [this](const std::string& url, std::string&) {
                                          openedUrls.push_back(url);
                                          return true;
                                      }};
    std::unique_ptr<engine::JsonSceneSource> files;
    Levels source;
    std::vector<std::string> log;
    std::vector<std::string> loads;
    std::vector<std::string> writes;

    Game() {
        app::RegisterAllComponents(runtime.Registry());
        files = std::make_unique<engine::JsonSceneSource>(SHARDHOP_ASSET_DIR, runtime.Registry());
        source.files = files.get();
        runtime.Provide<engine::KeyValueStore>(&store);
        runtime.Provide<engine::AdService>(&ads);
        runtime.Provide(&platform);
        runtime.AddSystem(&ads);
        runtime.Provide(&audio);
        runtime.Provide(&animations);
        runtime.AddSystem(&audio);
        runtime.SetSceneSource(&source);
        runtime.Log().AddSink([this](std::string_view l) { log.emplace_back(l); });
        runtime.onSceneLoaded = [this](const std::string& n) { loads.push_back(n); };
        store.onWrite = [this](std::string_view k, const engine::KeyValueStore::Value&) { writes.emplace_back(k); };
    }
    ~Game() { runtime.Shutdown(); }

    void Add(const std::string& name, LevelLayout layout = {}) { source.levels[name] = std::move(layout); }
    void Load(const std::string& name) { runtime.LoadScene(name); }

    // Frames of 1/fps seconds until `seconds` of game time have passed.
    void Run(float seconds, float fps = 60.0f) {
        const int frames = static_cast<int>(seconds * fps + 0.5f);
        for (int i = 0; i < frames; ++i) runtime.Frame(1.0f / fps);
    }
    void Frames(int n, float fps = 60.0f) {
        for (int i = 0; i < n; ++i) runtime.Frame(1.0f / fps);
    }

    engine::Scene& Scene() { return runtime.GetScene(); }
    engine::Entity& Named(const char* name) {
        engine::Entity* e = Scene().FindByUniqueName(name);
        if (!e) throw std::runtime_error(std::string("no entity ") + name);
        return *e;
    }
    bool Shown(const char* name) { return Named(name).ActiveSelf(); }
    game::GameController& Controller() { return *Named("GameController").Get<game::GameController>(); }
    engine::Entity& Hero() { return Named("Player"); }
    float Fill() { return Controller().reviveTimer->FillAmount(); }
    int Count(const std::vector<std::string>& lines, std::string_view text) {
        int n = 0;
        for (const auto& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }
    int LogCount(std::string_view text) { return Count(log, text); }

    // The hero touches something deadly: the controller is told, the hero goes.
    void Die() {
        Controller().RestartLevel();
        Hero().SetActive(false);
    }
    // A tap on a button of the level's screen (without a Ui service it runs at once).
    void Tap(const char* button) { Named(button).Get<engine::Button>()->Press(); }
};

}  // namespace levelfx
