// The hero in the shipped levels, run headless as a tester would: its footstep
// loop ends when its walking does, and left alone it stays where it stands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/app.h"

namespace {

using nlohmann::json;

// Runs shipped levels headless through app::Main with a timed input script and judges them by the
// JSON trace they leave. RunLevel writes the script to a file, runs the app and parses the trace,
// one JSON event per line; the tests then pick events out by their "ev" field. One test holds the
// walking sound's play and stop events against a table of scripts, the other compares two position
// probes taken far apart in time. The tag is part of both file names, so runs within one process
// use separate files.
std::vector<json> RunLevel(const std::string& scene, const std::string& script, const std::string& tag) {
    // The temporary folder is shared with other runs of this test (other
    // build trees): the process id keeps the files apart.
    const std::string stem = ::testing::TempDir() + "hero_run_" + std::to_string(getpid()) + "_" + tag;
    const std::string scriptPath = stem + ".txt";
    const std::string tracePath = stem + ".jsonl";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before the app opens it.
    std::ofstream(scriptPath) << script;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int code =
        app::Main({"--headless", "--scene", scene, "--script", scriptPath, "--trace", tracePath}, out, err);
    std::fclose(out);
    std::fclose(err);
    // Only a non-fatal check fits here, because gtest's ASSERT macros need a void function; after
    // a failed run the trace is still read.
    EXPECT_EQ(code, 0);
    std::vector<json> trace;
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);) trace.push_back(json::parse(line));
    return trace;
}

struct WalkCase {
    const char* title;
    const char* script;
    double stopAt;                        // the footsteps stop in this frame
    std::optional<double> walksAgainAt;   // and start again here
};

// Script lines start with a time in seconds. In the first case the steps start at 0.2 and must
// stop at the warp at 0.5; lifting the finger at 2 must then add no further event.
const WalkCase kWalks[] = {
    {"dies on spikes with the finger down",
     "0.2 pointer down\n0.5 warp Player tag:Spikes\n2 pointer up\n4 quit\n", 0.5, std::nullopt},
    {"falls into the floor with the finger down", "0.2 pointer down\n0.5 warp Player tag:Floor\n4 quit\n", 0.5,
     std::nullopt},
    {"reaches the finish with the finger down", "0.2 pointer down\n0.5 warp Player tag:Finish\n4 quit\n", 0.5,
     std::nullopt},
    {"lets go of the screen", "0.2 pointer down\n1 pointer up\n3 quit\n", 1.0, std::nullopt},
    {"is revived with the finger still down",
     "0 ads rewarded ready\n0.2 pointer down\n0.5 warp Player tag:Spikes\n1 tap ReviveButton\n3 quit\n", 0.5,
     1.0},
    {"is revived after the finger left the screen while it was gone",
     "0 ads rewarded ready\n0.2 pointer down\n0.5 warp Player tag:Spikes\n0.7 pointer up\n1 tap ReviveButton\n3 quit\n",
     0.5, std::nullopt},
};

TEST(HeroInLevel, FootstepsEndWithTheWalking) {
    int n = 0;
    for (const WalkCase& c : kWalks) {
        SCOPED_TRACE(c.title);
        const auto trace = RunLevel("Level-1", c.script, "walk" + std::to_string(n++));
        std::vector<std::pair<std::string, double>> walking;
        for (const auto& e : trace)
            if (e["ev"] == "sound" && e["entity"] == "Walking") walking.emplace_back(e["action"], e["t"]);
        // Fatal, since the next lines index the first two events.
        ASSERT_GE(walking.size(), 2u);
        EXPECT_EQ(walking[0].first, "play");
        EXPECT_NEAR(walking[0].second, 0.2, 1e-3);
        EXPECT_EQ(walking[1].first, "stop");
        EXPECT_NEAR(walking[1].second, c.stopAt, 1e-3);
        if (c.walksAgainAt) {
            ASSERT_EQ(walking.size(), 3u);
            EXPECT_EQ(walking[2].first, "play");
            EXPECT_NEAR(walking[2].second, *c.walksAgainAt, 1e-3);
        } else {
            EXPECT_EQ(walking.size(), 2u) << "no footsteps after they stopped";
        }
    }
}

// The hero's horizontal position at each probe.
std::vector<std::pair<double, double>> Probes(const std::vector<json>& trace) {
    std::vector<std::pair<double, double>> at;
    for (const auto& e : trace)
        if (e["ev"] == "probe" && e["entity"] == "Player") at.emplace_back(e["pos"][0], e["pos"][2]);
    return at;
}

TEST(HeroInLevel, AHeroLeftAloneStaysWhereItStands) {
    for (const char* level : {"Level-1", "Level-2", "Level-3"}) {
        SCOPED_TRACE(level);
        const auto trace = RunLevel(level, "1 probe Player\n300 probe Player\n", std::string("rest_") + level);
        const auto at = Probes(trace);
        ASSERT_EQ(at.size(), 2u) << "the hero is still there after five minutes";
        // Only x and z are compared, so a change in height alone would not fail this.
        EXPECT_LT(std::hypot(at[1].first - at[0].first, at[1].second - at[0].second), 1e-4);
        int loads = 0;
        // Each comparison adds 0 or 1, which makes the sum the number of scene events.
        for (const auto& e : trace) loads += e["ev"] == "scene";
        EXPECT_EQ(loads, 1) << "no death, no reload";
    }
}

}  // namespace
