// The game's timers as a player meets them in the shipped scenes, played
// headless at 30, 60 and 120 frames per second: the spell cooldown between two
// casts, the revive bar that stops taking presses once full, and a crumbling
// stone's vanish and return all take the same seconds at every frame rate —
// the seconds they took at 60 fps.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/app.h"

namespace {

using nlohmann::json;

std::vector<json> Run(const std::string& scene, int fps, const std::string& script, const std::string& tag) {
    const std::string stem =
        ::testing::TempDir() + "timers_" + std::to_string(getpid()) + "_" + tag + "_" + std::to_string(fps);
    std::ofstream(stem + ".txt") << script;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int code = app::Main({"--headless", "--scene", scene, "--fps", std::to_string(fps), "--script",
                                stem + ".txt", "--trace", stem + ".jsonl"},
                               out, err);
    std::fclose(out);
    std::fclose(err);
    EXPECT_EQ(code, 0) << tag << " at " << fps << " fps";
    std::vector<json> trace;
    std::ifstream in(stem + ".jsonl");
    for (std::string line; std::getline(in, line);) trace.push_back(json::parse(line));
    return trace;
}

// Taps the cast button every 10 ms: the casts come one cooldown apart.
std::vector<double> CastIntervals(int fps) {
    std::ostringstream script;
    for (int i = 100; i <= 750; ++i) script << i / 100.0 << " tap CastButton\n";
    script << "7.6 quit\n";
    std::vector<double> casts, gaps;
    for (const json& e : Run("Battle-1", fps, script.str(), "cast"))
        if (e.value("ev", "") == "sound" && e.value("entity", "").starts_with("BasicCastSound") &&
            e.value("action", "") == "play")
            casts.push_back(e["t"]);
    for (size_t i = 1; i < casts.size(); ++i) gaps.push_back(casts[i] - casts[i - 1]);
    return gaps;
}

// Dies on the spikes at 1 s and presses revive at `pressAt`: revived or not.
bool RevivedByAPressAt(int fps, double pressAt) {
    std::ostringstream script;
    script << "0 ads rewarded ready\n1 warp Player tag:Spikes\n" << pressAt << " tap ReviveButton\n"
           << pressAt + 0.3 << " quit\n";
    double diedAt = -1.0;
    bool revived = false;
    for (const json& e : Run("Level-1", fps, script.str(), "revive")) {
        if (e.value("ev", "") != "active" || e.value("entity", "") != "Player") continue;
        if (!e.value("value", true) && diedAt < 0) diedAt = e["t"];
        if (e.value("value", false) && diedAt >= 0) revived = true;
    }
    EXPECT_GT(diedAt, 0.99) << fps << " fps: the hero died on the spikes";
    EXPECT_LT(diedAt, 1.1) << fps << " fps";
    return revived;
}

struct StoneTimes {
    double vanishAfter = -1.0;  // from the first shrink to no X scale left
    double backAfter = -1.0;    // from the first shrink to its whole size again
};

// The hero steps on a crumbling stone of Level-5 and off it at once.
StoneTimes StoneCycle(int fps) {
    std::ostringstream script;
    script << "1 warp Player name:Stone1\n1.1 warp Player name:Checkpoint1\n";
    for (int i = 100; i <= 1100; ++i) script << i / 100.0 << " probe Stone1\n";
    script << "11.05 quit\n";
    double touched = -1.0, vanished = -1.0, back = -1.0;
    for (const json& e : Run("Level-5", fps, script.str(), "stone")) {
        if (e.value("ev", "") != "probe" || e.value("entity", "") != "Stone1") continue;
        const double t = e["t"], x = e["scale"][0];
        if (touched < 0 && x < 1.0) touched = t;
        if (touched >= 0 && vanished < 0 && x <= 0.0) vanished = t;
        if (vanished >= 0 && back < 0 && x >= 1.0) back = t;
    }
    StoneTimes out;
    if (touched >= 0 && vanished >= 0) out.vanishAfter = vanished - touched;
    if (touched >= 0 && back >= 0) out.backAfter = back - touched;
    return out;
}

TEST(FrameRate, TimersTakeTheSameSecondsAtThirtySixtyAndOneHundredTwentyFps) {
    for (int fps : {30, 60, 120}) {
        SCOPED_TRACE(std::to_string(fps) + " fps");
        const double frame = 1.0 / fps;

        // 101 cooldown steps of a sixtieth of a second, then the next tap.
        const std::vector<double> gaps = CastIntervals(fps);
        EXPECT_GE(gaps.size(), 3u) << "a cast every cooldown for six seconds";
        for (double g : gaps) {
            EXPECT_GE(g, 101.0 / 60.0 - 1e-6);
            EXPECT_LE(g, 101.0 / 60.0 + 2 * frame + 0.01);
        }

        // The bar is full 250 / 60 s (4.17 s) after the window opened at the death.
        EXPECT_TRUE(RevivedByAPressAt(fps, 5.05)) << "about 4 s into the window the button still revives";
        EXPECT_FALSE(RevivedByAPressAt(fps, 5.45)) << "past the full bar a press does nothing";

        // 200 steps of 0.005 a sixtieth of a second away, 2 s gone, 100 steps
        // of 0.01 a thirtieth of a second back.
        const StoneTimes stone = StoneCycle(fps);
        EXPECT_NEAR(stone.vanishAfter, 200.0 / 60.0, 2 * frame + 0.02);
        EXPECT_NEAR(stone.backAfter, 200.0 / 60.0 + 2.0 + 100.0 / 30.0, 2 * frame + 0.02);
    }
}

}  // namespace
