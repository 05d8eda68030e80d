// Every Beach level can still be finished: its route, played headless with
// the stick and the jump button only, collects every crystal, reaches the
// finish, rates three stars and unlocks the next level.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "engine/assets/assets.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"

namespace {

// The crystals a level places, counted on the scene as authored.
int CrystalsIn(const std::string& scene) {
    engine::Runtime rt;
    app::RegisterAllComponents(rt.Registry());
    engine::JsonSceneSource files(SHARDHOP_ASSET_DIR, rt.Registry());
    rt.GetScene().BeginBuild(scene);
    files.Build(rt.GetScene(), scene);
    std::vector<engine::Entity*> jewels;
    rt.GetScene().FindAllWithTag("Jewel", jewels);
    const int n = static_cast<int>(jewels.size());
    rt.Shutdown();
    return n;
}

struct RunResult {
    int exit = -1;
    std::vector<nlohmann::json> trace;
    nlohmann::json store;
};

RunResult Play(const std::string& scene, int fps) {
    // Named after this process too: other builds' suites may replay the same level at once.
    const std::string tracePath = ::testing::TempDir() + "route_" + std::to_string(::getpid()) + "_" + scene + "_" +
                                  std::to_string(fps) + ".jsonl";
    char* outText = nullptr;
    size_t outSize = 0;
    std::FILE* out = open_memstream(&outText, &outSize);
    std::FILE* err = std::tmpfile();
    RunResult r;
    r.exit = app::Main({"--headless", "--scene", scene, "--autopilot", "--fps", std::to_string(fps), "--trace",
                        tracePath, "--dump-store"},
                       out, err);
    std::fclose(out);
    std::fclose(err);
    std::string dump(outText, outSize);
    std::free(outText);
    r.store = nlohmann::json::parse(dump.substr(0, dump.find('\n')), nullptr, false);
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);) r.trace.push_back(nlohmann::json::parse(line));
    return r;
}

struct RouteCase {
    int level;
    int fps;
};

class LevelRouteTest : public ::testing::TestWithParam<RouteCase> {};

TEST_P(LevelRouteTest, RouteCollectsEveryCrystalAndFinishesWithThreeStars) {
    const RouteCase c = GetParam();
    const std::string scene = "Level-" + std::to_string(c.level);
    const int crystals = CrystalsIn(scene);
    ASSERT_GE(crystals, 8);
    ASSERT_LE(crystals, 30);

    RunResult r = Play(scene, c.fps);
    ASSERT_EQ(r.exit, 0);

    int deaths = 0, crystalLabel = -1;
    bool heroRemoved = false, bursts = false;
    std::vector<std::string> crystalsGone;
    for (const auto& e : r.trace) {
        const std::string ev = e.value("ev", "");
        const std::string entity = e.value("entity", "");
        if (ev == "text" && entity == "CrystalText") crystalLabel = std::stoi(e.value("value", "-1"));
        if (ev == "remove" && entity.rfind("Crystal", 0) == 0) crystalsGone.push_back(entity);
        if (ev == "remove" && entity == "Player") heroRemoved = true;
        if (ev == "create" && entity.rfind("CrateBurst", 0) == 0) bursts = true;
        if (ev == "sound" && e.value("action", "") == "play" && (entity == "Hurt" || entity == "Floor")) ++deaths;
        // An enemy's blow plays none of the hero's sounds: its clone marks it.
        if (ev == "create" && entity.rfind("HitByEnemy", 0) == 0) ++deaths;
    }
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(crystalLabel, crystals);
    EXPECT_EQ(static_cast<int>(crystalsGone.size()), crystals);
    EXPECT_TRUE(heroRemoved) << "the hero never reached the finish";
    if (c.level == 3) {
        EXPECT_TRUE(bursts) << "the crate was not broken";
    }

    const std::string starKey = std::to_string(c.level) + "star";
    const std::string unlockKey = "Unlock" + std::to_string(c.level + 1);
    ASSERT_TRUE(r.store.is_object());
    EXPECT_EQ(r.store.value(starKey, -1), 3);
    EXPECT_EQ(r.store.value(unlockKey, -1), 1);
    EXPECT_EQ(r.store.value("TotalStars", -1), 3);
    // The writes the trace saw, as the game made them.
    int starWrites = 0;
    for (const auto& e : r.trace)
        if (e.value("ev", "") == "store" && e.value("key", "") == starKey) starWrites += e.value("int", -1) == 3;
    EXPECT_EQ(starWrites, 1);
}

std::string RouteCaseName(const ::testing::TestParamInfo<RouteCase>& info) {
    return "Level" + std::to_string(info.param.level) + "At" + std::to_string(info.param.fps);
}

INSTANTIATE_TEST_SUITE_P(Beach, LevelRouteTest,
                         ::testing::Values(RouteCase{1, 60}, RouteCase{2, 60}, RouteCase{3, 60}, RouteCase{3, 30},
                                           RouteCase{4, 60}, RouteCase{4, 30}, RouteCase{5, 60}, RouteCase{5, 30},
                                           RouteCase{6, 60}, RouteCase{6, 30}, RouteCase{7, 60}, RouteCase{7, 30},
                                           RouteCase{8, 60}, RouteCase{8, 30}, RouteCase{9, 60}, RouteCase{9, 30},
                                           RouteCase{10, 60}, RouteCase{10, 30}),
                         RouteCaseName);
INSTANTIATE_TEST_SUITE_P(Snow, LevelRouteTest,
                         ::testing::Values(RouteCase{11, 60}, RouteCase{11, 30}, RouteCase{12, 60}, RouteCase{12, 30},
                                           RouteCase{13, 60}, RouteCase{13, 30}, RouteCase{14, 60}, RouteCase{14, 30},
                                           RouteCase{15, 60}, RouteCase{15, 30}, RouteCase{16, 60}, RouteCase{16, 30},
                                           RouteCase{17, 60}, RouteCase{17, 30}, RouteCase{18, 60}, RouteCase{18, 30},
                                           RouteCase{19, 60}, RouteCase{19, 30}, RouteCase{20, 60}, RouteCase{20, 30}),
                         RouteCaseName);
INSTANTIATE_TEST_SUITE_P(Desert, LevelRouteTest,
                         ::testing::Values(RouteCase{21, 60}, RouteCase{21, 30}, RouteCase{22, 60}, RouteCase{22, 30},
                                           RouteCase{23, 60}, RouteCase{23, 30}, RouteCase{24, 60}, RouteCase{24, 30},
                                           RouteCase{25, 60}, RouteCase{25, 30}, RouteCase{26, 60}, RouteCase{26, 30},
                                           RouteCase{27, 60}, RouteCase{27, 30}, RouteCase{28, 60}, RouteCase{28, 30},
                                           RouteCase{29, 60}, RouteCase{29, 30}, RouteCase{30, 60}, RouteCase{30, 30}),
                         RouteCaseName);

TEST(AutopilotRunTest, ABrokenRouteStopsTheRunWithItsLine) {
    const std::string path = ::testing::TempDir() + "broken.route";
    std::ofstream(path) << "go 0 1\nhop\n";
    char* errText = nullptr;
    size_t errSize = 0;
    std::FILE* err = open_memstream(&errText, &errSize);
    std::FILE* out = std::tmpfile();
    const int code = app::Main({"--headless", "--scene", "Level-1", "--route", path}, out, err);
    std::fclose(err);
    std::fclose(out);
    const std::string text(errText, errSize);
    std::free(errText);
    EXPECT_EQ(code, 2);
    EXPECT_NE(text.find("broken.route:2"), std::string::npos) << text;
}

}  // namespace
