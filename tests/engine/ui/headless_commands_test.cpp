// `stick`, `fixedstick`, `pointer`, `tap` and `ads` lines in headless runs,
// end to end through the program's entry point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "engine/ads/ads.h"
#include "engine/ui/ui.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// What the hero saw during a run. It lives in the RunResult and is handed to the runtime as a
// service, so Hero fills it while the program runs and the test reads it after the program has
// ended. Each update adds one entry to both lists, so index i belongs to frame i + 1.
struct Observed {
    std::vector<glm::vec2> steer, second;  // per frame
    int primaryDowns = 0;
    int jumps = 0;
};

// Reads the sticks and the primary pointer every frame like the hero does;
// its Jump is the jump button's handler; ShowVideo shows the rewarded video.
class Hero : public engine::Component {
public:
    engine::ComponentRef<engine::Joystick> steerStick;
    engine::ComponentRef<engine::Joystick> secondStick;
    static constexpr std::string_view kTypeName = "Hero";
    static void Describe(engine::Schema<Hero>& s) {
        // Joined with kTypeName this gives "Hero.Jump", the string by which buttons and the
        // script's call lines reach the method. Renaming either part breaks those strings without
        // a compile error.
        s.Op("Jump", &Hero::Jump);
        s.Op("ShowVideo", &Hero::ShowVideo);
    }
    void OnCreate() override {
        auto& video = Service<engine::AdService>().Rewarded();
        video.OnRewarded(*this, [this](engine::RewardedVideo&, const engine::AdReward& r) {
            // These log lines reach the trace as "log" events, where the tests compare their text
            // and order.
            Log().Write("rewarded " + r.type);
        });
        video.OnClosed(*this, [this](engine::RewardedVideo&) { Log().Write("closed"); });
    }
    void Update() override {
        Observed& o = Service<Observed>();
        o.steer.push_back(steerStick->Direction());
        o.second.push_back(secondStick->Direction());
        if (Service<engine::Ui>().PrimaryDown()) ++o.primaryDowns;
    }
    void Jump() { ++Service<Observed>().jumps; }
    void ShowVideo() {
        auto& ads = Service<engine::AdService>();
        ads.Rewarded().Load(ads.BuildRequest(), ads.Identifiers().rewardedAdUnitId);
        // Asked straight after Load in the same call, so the video is shown only if it is ready at
        // once. When the script makes loading fail, Show is never called, and the last test checks
        // that.
        if (ads.Rewarded().IsLoaded()) ads.Rewarded().Show();
    }
};

class Scenes : public engine::SceneSource {
public:
    void Build(engine::Scene& scene, const std::string&) override {
        engine::Entity& hero = scene.CreateEntity("Hero");
        Hero& h = hero.Add<Hero>();
        engine::Entity& stick = scene.CreateEntity("Joystick");
        stick.Add<engine::RectTransform>().anchor = engine::Anchor::BottomLeft;
        h.steerStick = &stick.Add<engine::Joystick>();
        engine::Entity& fixed = scene.CreateEntity("FixedJoystick");
        fixed.Add<engine::RectTransform>().anchor = engine::Anchor::BottomRight;
        auto& j = fixed.Add<engine::Joystick>();
        j.kind = engine::JoystickKind::Fixed;
        // Kind and control set this stick apart from the first one, which keeps its defaults:
        // `stick` lines move that one, `fixedstick` lines this one.
        j.control = engine::StickControl::Second;
        h.secondStick = &j;
        engine::Entity& jump = scene.CreateEntity("JumpButton");
        jump.Add<engine::RectTransform>();
        auto& b = jump.Add<engine::Button>();
        b.target = &hero;
        b.operation = "Hero.Jump";
        engine::Entity& popup = scene.CreateEntity("GameOverPopUp");
        // The button below is active itself but has a hidden parent, which is the case the tap on
        // ReviveButton needs.
        popup.SetActive(false);
        engine::Entity& revive = scene.CreateEntity("ReviveButton", &popup);
        auto& rb = revive.Add<engine::Button>();
        rb.target = &hero;
        // The same operation as the jump button, so a tap that got through to the hidden button
        // would show up in the jump count.
        rb.operation = "Hero.Jump";
    }
    bool Exists(const std::string& name) const override { return name == "Level-1"; }
};

struct RunResult {
    int code = -1;
    std::string err;
    std::vector<json> trace;
    Observed observed;
};

RunResult RunScript(const std::string& script) {
    // The process id keeps test programs running side by side out of each other's files. Runs
    // within one process reuse the name, which works because each removes the folder at its end.
    const fs::path dir = fs::temp_directory_path() / ("shardhop_ui_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string scriptPath = (dir / "script.txt").string();
    const std::string tracePath = (dir / "trace.jsonl").string();
    // The temporary stream closes at the end of this statement, so the whole script is on disk
    // before the program reads it.
    std::ofstream(scriptPath) << script;

    RunResult r;
    Scenes scenes;
    app::HeadlessHooks hooks;
    hooks.sceneSource = &scenes;
    hooks.registerComponents = [](engine::ComponentRegistry& reg) { reg.Register<Hero>(); };
    // The runtime gets a pointer into r, which outlives the call to Main below.
    hooks.prepare = [&r](engine::Runtime& rt) { rt.Provide<Observed>(&r.observed); };
    char* errBuf = nullptr;
    size_t errSize = 0;
    std::FILE* err = open_memstream(&errBuf, &errSize);
    std::FILE* out = std::tmpfile();
    r.code = app::Main({"--headless", "--scene", "Level-1", "--fps", "10", "--script", scriptPath, "--trace", tracePath},
                       out, err, hooks);
    // The buffer and size of open_memstream are only settled by a flush or close, so this must
    // come before the assign. The buffer then belongs to the caller, who frees it.
    std::fclose(err);
    r.err.assign(errBuf, errSize);
    std::free(errBuf);
    std::fclose(out);
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) r.trace.push_back(json::parse(line));
    fs::remove_all(dir);
    return r;
}

std::vector<std::string> Values(const std::vector<json>& trace, const std::string& ev, const std::string& key) {
    std::vector<std::string> out;
    for (const json& e : trace)
        if (e["ev"] == ev) out.push_back(e[key].get<std::string>());
    return out;
}

}  // namespace

TEST(HeadlessCommands, SticksPointerTapAndAdvertsDriveTheScene) {
    // At 10 frames per second frame n runs at t = n / 10.
    const RunResult r = RunScript(
        "0 ads rewarded ready\n"
        "0.2 stick 0.5 -0.25\n"
        "0.2 fixedstick -1 0\n"
        "0.3 pointer down\n"
        "0.3 tap JumpButton\n"
        "0.4 pointer up\n"
        "0.4 stick 0 0\n"
        "0.5 call Hero Hero.ShowVideo\n"
        "0.7 ads close\n"
        "0.9 quit\n");
    ASSERT_EQ(r.code, 0) << r.err;
    const auto& o = r.observed;
    // Guards the fixed indexes below, the highest of which is 3, for frame 4 at t = 0.4.
    ASSERT_GE(o.steer.size(), 5u);
    EXPECT_EQ(o.steer[0], glm::vec2(0, 0));            // frame 1, t = 0.1
    EXPECT_EQ(o.steer[1], glm::vec2(0.5f, -0.25f));    // frame 2: this frame's line, before its updates
    EXPECT_EQ(o.second[1], glm::vec2(-1, 0));
    EXPECT_EQ(o.steer[3], glm::vec2(0, 0));
    EXPECT_EQ(o.second[3], glm::vec2(-1, 0)) << "a held stick stays until changed";
    // The script presses at 0.3 and releases at 0.4, and the tap in the same frame must not count
    // as a second press.
    EXPECT_EQ(o.primaryDowns, 1);
    EXPECT_EQ(o.jumps, 1);

    const auto calls = Values(r.trace, "ad", "call");
    // The Hero's call at 0.5 leads to the request, the load, the check and the show; the close
    // comes from the script's line at 0.7, after the reward.
    const std::vector<std::string> expected{"request.build", "rewarded.load", "rewarded.isLoaded", "rewarded.show",
                                            "rewarded.rewarded", "rewarded.closed"};
    EXPECT_EQ(calls, expected);
    const auto logs = Values(r.trace, "log", "text");
    EXPECT_EQ(logs, (std::vector<std::string>{"rewarded Reward", "closed"}));
}

TEST(HeadlessCommands, TapOnAHiddenMissingOrPlainEntityStopsTheRun) {
    struct Case {
        const char* script;
        const char* err;
    } cases[] = {
        {"0.2 probe Hero\n0.3 tap ReviveButton\n0.5 quit\n", "script.txt:2: cannot tap in scene \"Level-1\": button \"ReviveButton\" is hidden"},
        {"0.3 tap Nobody\n", "script.txt:1: cannot tap in scene \"Level-1\": no entity named \"Nobody\""},
        {"0.3 tap Hero\n", "script.txt:1: cannot tap in scene \"Level-1\": entity \"Hero\" has no button"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const RunResult r = RunScript(c.script);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_EQ(r.observed.jumps, 0);
    }
}

TEST(HeadlessCommands, AdsLinesAtTimeZeroComeBeforeTheSceneAndCloseWithNothingShownIsOnlyALogLine) {
    const RunResult r = RunScript("0 ads rewarded fail No fill\n0 ads close\n0.1 call Hero Hero.ShowVideo\n0.3 quit\n");
    ASSERT_EQ(r.code, 0) << r.err;
    const auto logs = Values(r.trace, "log", "text");
    ASSERT_FALSE(logs.empty());
    // First in the log, so the line at time 0 ran before anything in the scene logged. Nothing was
    // on screen to close, and the exit code is still 0.
    EXPECT_EQ(logs[0], "ads close: no advert on screen");
    const auto calls = Values(r.trace, "ad", "call");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "rewarded.failedToLoad"), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "rewarded.show"), calls.end());
}
