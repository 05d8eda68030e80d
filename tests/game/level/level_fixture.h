// A level built in code around one GameController, run by a real Runtime with
// the in-memory store, the scripted advert network, the silent sound backend
// and a platform that only records the links it is asked to open. Scenes are
// rebuilt by name, so reloads and next levels happen as in the game.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/ads/scripted_ad_network.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/platform/platform_services.h"
#include "engine/scene/runtime.h"
#include "engine/store/store.h"
#include "engine/ui/bar.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/game.h"
#include "game/level/camera_follow.h"
#include "game/level/game_controller.h"
#include "game/level/player_controller.h"

namespace levelfx {

inline constexpr const char* kYellow = "star_marker_yellow.png";
inline constexpr const char* kBlue = "star_marker_blue.png";
inline const std::vector<std::string> kStarSprites = {"stars_3.png", "stars_2.png", "stars_1.png", "stars_0.png"};

// What a code-built level holds.
struct LevelLayout {
    int32_t crystals = 10;
    std::vector<glm::vec3> checkpoints{{10.0f, 0.0f, 0.0f}};
    glm::vec3 heroAt{0.0f};
    // A level whose author forgot the countdown image.
    bool countdownImage = true;
};

// Builds a level scene the way a level file lays it out.
inline void BuildLevel(engine::Scene& s, const LevelLayout& layout) {
    engine::Entity& ctrl = s.CreateEntity("GameController");
    ctrl.SetTag("GameController");
    auto& gc = ctrl.Add<game::GameController>();
    auto sound = [&](const char* name, const char* clip) {
        auto& src = s.CreateEntity(name, &ctrl).Add<engine::AudioSource>();
        src.clip.path = clip;
        return engine::ComponentRef<engine::AudioSource>(&src);
    };
    gc.winnerSound = sound("WinnerSound", "win_fanfare.wav");
    gc.loserSound = sound("LoserSound", "lose.wav");
    gc.reviveAudio = sound("ReviveAudio", "revive.wav");

    engine::Entity& camera = s.CreateEntity("MainCamera");
    camera.Add<engine::AudioListener>();
    gc.cameraFollow = &camera.Add<game::CameraFollow>();

    engine::Entity& hero = s.CreateEntity("Player");
    hero.SetTag("Player");
    hero.SetPosition(layout.heroAt);
    hero.Add<game::PlayerController>();

    // The level's screen.
    engine::Entity& hud = s.CreateEntity("LevelHud");
    gc.currentLevelText = &s.CreateEntity("LevelText", &hud).Add<engine::Label>();
    gc.crystalText = &s.CreateEntity("CrystalText", &hud).Add<engine::Label>();
    gc.starProgressSlider = &s.CreateEntity("StarProgress", &hud).Add<engine::Bar>();
    gc.firstStarProgressImage = &s.CreateEntity("FirstStarMarker", &hud).Add<engine::Image>();
    gc.secondStarProgressImage = &s.CreateEntity("SecondStarMarker", &hud).Add<engine::Image>();
    gc.thirdStarProgressImage = &s.CreateEntity("ThirdStarMarker", &hud).Add<engine::Image>();
    gc.yellowStarProgressBackground.path = kYellow;
    gc.blueStarProgressBackground.path = kBlue;

    engine::Entity& win = s.CreateEntity("WinPanel");
    gc.gameOverTab = &win;
    gc.gameOverStarsImage = &s.CreateEntity("StarsPicture", &win).Add<engine::Image>();
    for (const std::string& p : kStarSprites) gc.starSprites.push_back(engine::Picture{{p}});
    gc.starLeft = &s.CreateEntity("StarLeft", &win);
    gc.starVFXLeft = &s.CreateEntity("StarVFXLeft", &win);
    gc.starMiddle = &s.CreateEntity("StarMiddle", &win);
    gc.starVFXMiddle = &s.CreateEntity("StarVFXMiddle", &win);
    gc.starRight = &s.CreateEntity("StarRight", &win);
    gc.starVFXRight = &s.CreateEntity("StarVFXRight", &win);

    engine::Entity& popup = s.CreateEntity("GameOverPopup");
    popup.SetTag("GameOverText");
    auto& timer = s.CreateEntity("ReviveTimer", &popup).Add<engine::Image>();
    if (layout.countdownImage) gc.reviveTimer = &timer;
    auto& revive = s.CreateEntity("ReviveButton", &popup).Add<engine::Button>();
    revive.target = &ctrl;
    revive.operation = "GameController.RevivePressButton";
    engine::Entity& reload = s.CreateEntity("ReloadButton", &popup);
    auto& reloadButton = reload.Add<engine::Button>();
    reloadButton.target = &ctrl;
    reloadButton.operation = "GameController.ReloadLevelIfAdNotWatched";
    gc.reloadButtonObject = &reload;

    // Authored hidden: the controller only shows it before an interstitial.
    engine::Entity& wait = s.CreateEntity("PleaseWait");
    wait.SetActive(false);
    gc.pleaseWait = &wait;

    for (int32_t i = 0; i < layout.crystals; ++i) {
        engine::Entity& jewel = s.CreateEntity("Crystal");
        jewel.SetTag("Jewel");
        jewel.SetPosition(glm::vec3(2.0f * float(i), 1.0f, 5.0f));
    }
    for (const glm::vec3& p : layout.checkpoints) {
        engine::Entity& point = s.CreateEntity("Checkpoint");
        point.SetPosition(p);
        gc.revivePoints.push_back(&point);
    }
}

class Levels : public engine::SceneSource {
public:
    std::map<std::string, LevelLayout> levels;
    void Build(engine::Scene& scene, const std::string& name) override {
        if (name == "Start") {
            scene.CreateEntity("Menu");
            return;
        }
        auto it = levels.find(name);
        if (it == levels.end()) throw std::runtime_error("no scene \"" + name + "\"");
        BuildLevel(scene, it->second);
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
    std::vector<std::string> openedUrls;
    engine::PlatformServices platform{runtime, "com.shardhop.test", [this](const std::string& url, std::string&) {
                                          openedUrls.push_back(url);
                                          return true;
                                      }};
    Levels source;
    std::vector<std::string> log;
    std::vector<std::string> loads;
    std::vector<std::string> writes;

    Game() {
        game::RegisterGameComponents(runtime.Registry());
        runtime.Provide<engine::KeyValueStore>(&store);
        runtime.Provide(&audio);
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
