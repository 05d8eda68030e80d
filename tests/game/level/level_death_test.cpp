// Two deaths in the real Level-1, scripted as a tester would: the first opens
// the revive window at once and, untaken, reloads the level; the second (after
// the reload, through the store) shows please-wait, the interstitial 2.25 s
// later, then the window.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app.h"

namespace {

using nlohmann::json;

std::vector<json> RunLevelOne(const std::string& script, const std::string& tag) {
    const std::string dir = ::testing::TempDir();
    const std::string scriptPath = dir + "deaths_" + tag + ".txt";
    const std::string tracePath = dir + "deaths_" + tag + ".jsonl";
    std::ofstream(scriptPath) << script;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int code = app::Main({"--headless", "--scene", "Level-1", "--script", scriptPath, "--trace", tracePath},
                               out, err);
    std::fclose(out);
    std::fclose(err);
    EXPECT_EQ(code, 0);
    std::vector<json> trace;
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);) trace.push_back(json::parse(line));
    return trace;
}

// The times of events matching ev and, when given, one key's value.
std::vector<double> Times(const std::vector<json>& trace, const std::string& ev, const std::string& key = "",
                          const json& value = nullptr) {
    std::vector<double> t;
    for (const auto& e : trace)
        if (e["ev"] == ev && (key.empty() || (e.contains(key) && e[key] == value))) t.push_back(e["t"]);
    return t;
}

}  // namespace

TEST(LevelDeaths, CadenceAcrossAReloadThenInterstitialAndWindow) {
    struct Case {
        std::string name;
        std::string adsLine;  // what the network has for the second death
        std::string showCall;
    } cases[] = {
        {"loaded", "0 ads interstitial ready\n", "interstitial.show"},
        {"missing", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto trace = RunLevelOne(c.adsLine +
                                           "1 warp Player tag:Spikes\n"   // death 1: window at once, untaken
                                           "9 warp Player tag:Floor\n"    // death 2 in the reloaded level
                                           "20 quit\n",
                                       c.name);
        // Store writes of the cadence counter: 1, then 0 after the reload.
        std::vector<int> counter;
        for (const auto& e : trace)
            if (e["ev"] == "store" && e["key"] == "LoadAdGameOverInt") counter.push_back(e["int"]);
        EXPECT_EQ(counter, (std::vector<int>{1, 0}));

        const auto scenes = Times(trace, "scene", "name", "Level-1");
        ASSERT_EQ(scenes.size(), 3u) << "start, reload after the first window, reload after the second";
        EXPECT_NEAR(scenes[1], 1.0 + 5.0, 0.05) << "the untaken window reloads 5 s after the death";

        // The revive window is the game-over popup being shown.
        std::vector<double> popupShown;
        for (const auto& e : trace)
            if (e["ev"] == "active" && e["entity"] == "GameOverPopup" && e["value"] == true) popupShown.push_back(e["t"]);
        ASSERT_EQ(popupShown.size(), 2u);
        EXPECT_NEAR(popupShown[0], 1.0, 0.05) << "the first death opens the window at once";
        EXPECT_NEAR(popupShown[1], 11.25, 0.05) << "the second opens it after the interstitial pause";
        const auto wait = Times(trace, "active", "entity", "PleaseWait");
        ASSERT_GE(wait.size(), 2u);
        EXPECT_NEAR(wait[0], 9.0, 0.05) << "please-wait shows at the second death";
        EXPECT_NEAR(wait[1], 9.0 + 2.25, 0.05) << "and hides 2.25 s later";

        if (!c.showCall.empty()) {
            const auto shows = Times(trace, "ad", "call", c.showCall);
            ASSERT_EQ(shows.size(), 1u);
            EXPECT_NEAR(shows[0], 11.25, 0.05);
        } else {
            const auto notLoaded = Times(trace, "log", "text", "Ad not loaded");
            ASSERT_EQ(notLoaded.size(), 1u);
            EXPECT_NEAR(notLoaded[0], 11.25, 0.05);
        }
        EXPECT_NEAR(scenes[2], 11.25 + 5.0, 0.05) << "the second window opens after the pause and runs 5 s";
    }
}
