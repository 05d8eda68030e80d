// Advert test fixtures: a runtime with an advert network, a component that
// subscribes to the rewarded video as the game's controllers do, and a scene
// source that puts one such component in every scene.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ads/ads.h"
#include "engine/scene/runtime.h"

namespace adtest {

// Subscribes on creation; logs every notice with its scene; reloads a video
// after a failure or a close, like the level controller.
class Listener : public engine::Component {
public:
    std::vector<std::string>* log = nullptr;
    static constexpr std::string_view kTypeName = "Listener";
    static void Describe(engine::Schema<Listener>&) {}
    void OnCreate() override {
        auto& ads = Service<engine::AdService>();
        scene_ = GetScene().Name();
        auto& video = ads.Rewarded();
        video.OnFailedToLoad(*this, [this](engine::RewardedVideo& sender, const engine::AdFailedToLoad& args) {
            Note("failed " + args.message);
            Reload(sender);
        });
        video.OnRewarded(*this, [this](engine::RewardedVideo&, const engine::AdReward& args) {
            Note("rewarded " + args.type + " " + std::to_string(static_cast<int>(args.amount)));
        });
        video.OnClosed(*this, [this](engine::RewardedVideo& sender) {
            Note("closed");
            Reload(sender);
        });
    }
    void Reload(engine::RewardedVideo& v) {
        auto& ads = Service<engine::AdService>();
        v.Load(ads.BuildRequest(), ads.Identifiers().rewardedAdUnitId);
    }

private:
    void Note(const std::string& what) {
        if (log) log->push_back(scene_ + " " + what);
    }
    std::string scene_;
};

class ListenerScenes : public engine::SceneSource {
public:
    std::vector<std::string>* log = nullptr;
    void Build(engine::Scene& scene, const std::string&) override {
        scene.CreateEntity("GameController").Add<Listener>().log = log;
    }
    bool Exists(const std::string&) const override { return true; }
};

// Reads back the "ad" events of a trace file.
inline std::vector<std::string> AdCalls(std::FILE* f) {
    std::vector<std::string> out;
    std::fflush(f);
    std::rewind(f);
    char buf[4096];
    while (std::fgets(buf, sizeof buf, f)) {
        auto j = nlohmann::json::parse(buf);
        if (j["ev"] != "ad") continue;
        std::string s = j["call"];
        if (j.contains("detail")) s += " (" + j["detail"].get<std::string>() + ")";
        out.push_back(s);
    }
    std::fseek(f, 0, SEEK_END);
    return out;
}

}  // namespace adtest
