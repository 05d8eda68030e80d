// Every level of the game can be cleared: each scene under assets/scenes named
// Level-N has a route under assets/routes that the autopilot plays with the
// stick and the jump button only (a boat's with its fixed stick), collecting
// every crystal and reaching the finish without a death (the run's exit code
// says so), rating three stars and unlocking the next level. Each route is
// played as the level is entered straight away, and from the menu at two odd
// moments of the game clock, at 60 and at 30 frames a second. The levels are
// found by listing the folders, so a new level is in the suite by being there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "engine/assets/assets.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"

namespace {

namespace fs = std::filesystem;

// The level numbers of assets/scenes/Level-N.json, in order.
std::vector<int> LevelNumbers() {
    std::vector<int> levels;
    for (const auto& e : fs::directory_iterator(fs::path(SHARDHOP_ASSET_DIR) / "scenes")) {
        const std::string name = e.path().stem().string();
        if (e.path().extension() != ".json" || name.rfind("Level-", 0) != 0) continue;
        const std::string digits = name.substr(6);
        if (!digits.empty() && std::all_of(digits.begin(), digits.end(), ::isdigit)) levels.push_back(std::stoi(digits));
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

std::string LevelName(int n) { return "Level-" + std::to_string(n); }

// The crystals a level places, counted on the scene as authored.
int CrystalsIn(const std::string& scene) {
    // The scene is only built, with no frame run, so no crystal can have been collected before the
    // tags are counted. Components are registered first because the scene source works from this
    // registry.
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
    std::string err;
    std::vector<nlohmann::json> trace;
    nlohmann::json store;
};

std::string TempName(const std::string& stem) {
    return ::testing::TempDir() + "shardhop_route_" + std::to_string(::getpid()) + "_" + stem;
}

RunResult PlayHeadless(std::vector<std::string> args, const std::string& stem) {
    const std::string tracePath = TempName(stem + ".jsonl");
    args.insert(args.end(), {"--headless", "--trace", tracePath, "--dump-store"});
    char* outText = nullptr;
    size_t outSize = 0;
    char* errText = nullptr;
    size_t errSize = 0;
    std::FILE* out = open_memstream(&outText, &outSize);
    std::FILE* err = open_memstream(&errText, &errSize);
    RunResult r;
    r.exit = app::Main(args, out, err);
    std::fclose(out);
    std::fclose(err);
    std::string dump(outText, outSize);
    r.err.assign(errText, errSize);
    std::free(outText);
    std::free(errText);
    r.store = nlohmann::json::parse(dump.substr(0, dump.find('\n')), nullptr, false);
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);) r.trace.push_back(nlohmann::json::parse(line));
    in.close();
    fs::remove(tracePath);
    return r;
}

// The world page a level's button is on.
std::string WorldButton(int level) {
    static const char* const kWorlds[] = {"WorldToBeach", "WorldToSnow", "WorldToDesert", "WorldToFlat"};
    return kWorlds[std::clamp((level - 1) / 10, 0, 3)];
}

struct RouteCase {
    int level;
    int fps;
    double enteredAt;  // 0: the level is the run's first scene; else the menu's tap on its button
};

std::string CaseName(const RouteCase& c) {
    std::string name = LevelName(c.level).substr(6) + "At" + std::to_string(c.fps);
    if (c.enteredAt > 0) name += "FromTheMenuAt" + std::to_string(static_cast<int>(c.enteredAt * 100));
    return "Level" + name;
}

std::vector<RouteCase> Cases() {
    std::vector<RouteCase> cases;
    for (int n : LevelNumbers())
        for (int fps : {60, 30})
            for (double at : {0.0, 1.37, 2.91}) cases.push_back({n, fps, at});
    return cases;
}

class LevelRouteTest : public ::testing::TestWithParam<RouteCase> {};

TEST_P(LevelRouteTest, RouteClearsTheLevelWithThreeStars) {
    const RouteCase c = GetParam();
    const std::string scene = LevelName(c.level);
    const std::string route = std::string(SHARDHOP_ASSET_DIR) + "/routes/" + scene + ".route";
    ASSERT_TRUE(fs::is_regular_file(route)) << scene << " has no route at " << route;
    const int crystals = CrystalsIn(scene);
    // The Beach teaches with fewer; every later level holds 12 to 40.
    EXPECT_GE(crystals, c.level <= 10 ? 8 : 12);
    EXPECT_LE(crystals, 40);

    std::vector<std::string> args = {"--fps", std::to_string(c.fps), "--route", route};
    if (c.enteredAt == 0) {
        args.insert(args.end(), {"--scene", scene});
    } else {
        // The player opens the world's page and taps the level's button; a
        // level beyond the first of its world was unlocked by the one before.
        std::ostringstream script;
        script << "0 store set " << "Unlock" << c.level << " int 1\n"
               << "0.5 tap StartToWorld\n"
               << "1.0 tap " << WorldButton(c.level) << "\n"
               << c.enteredAt << " tap LevelButton-" << c.level << "\n";
        const std::string scriptPath = TempName(CaseName(c) + ".script");
        std::ofstream(scriptPath) << script.str();
        args.insert(args.end(), {"--scene", "Start", "--script", scriptPath});
    }
    RunResult r = PlayHeadless(args, CaseName(c));
    ASSERT_EQ(r.exit, 0) << r.err;

    int crystalLabel = -1;
    bool levelLoaded = false, bursts = false;
    for (const auto& e : r.trace) {
        const std::string ev = e.value("ev", "");
        const std::string entity = e.value("entity", "");
        if (ev == "scene" && e.value("name", "") == scene) levelLoaded = true;
        if (ev == "text" && entity == "CrystalText") crystalLabel = std::stoi(e.value("value", "-1"));
        if (ev == "create" && entity.rfind("CrateBurst", 0) == 0) bursts = true;
    }
    EXPECT_TRUE(levelLoaded);
    EXPECT_EQ(crystalLabel, crystals) << "the HUD's crystal count";
    if (c.level == 3) {
        EXPECT_TRUE(bursts) << "the crate was not broken";
    }

    const std::string starKey = std::to_string(c.level) + "star";
    ASSERT_TRUE(r.store.is_object());
    EXPECT_EQ(r.store.value(starKey, -1), 3);
    EXPECT_EQ(r.store.value("Unlock" + std::to_string(c.level + 1), -1), 1);
    EXPECT_EQ(r.store.value("TotalStars", -1), 3);
    // The writes the trace saw, as the game made them.
    int starWrites = 0;
    for (const auto& e : r.trace)
        if (e.value("ev", "") == "store" && e.value("key", "") == starKey) starWrites += e.value("int", -1) == 3;
    EXPECT_EQ(starWrites, 1);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelRouteTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return CaseName(info.param); });

TEST(LevelRoutes, EveryRouteIsForALevelAndTheLastLevelLeadsHome) {
    const std::vector<int> levels = LevelNumbers();
    ASSERT_FALSE(levels.empty());
    for (const auto& e : fs::directory_iterator(fs::path(SHARDHOP_ASSET_DIR) / "routes")) {
        const std::string stem = e.path().stem().string();
        EXPECT_TRUE(fs::is_regular_file(fs::path(SHARDHOP_ASSET_DIR) / "scenes" / (stem + ".json")))
            << e.path() << " is the route of no level";
    }
    // The next-level button of the last level takes the player home.
    const std::string last = LevelName(levels.back());
    const std::string scriptPath = TempName("last.script");
    std::ofstream(scriptPath) << "0.5 call GameController GameController.NextLevel\n1 quit\n";
    RunResult r = PlayHeadless({"--scene", last, "--script", scriptPath}, "last");
    ASSERT_EQ(r.exit, 0) << r.err;
    std::vector<std::string> scenes;
    for (const auto& e : r.trace)
        if (e.value("ev", "") == "scene") scenes.push_back(e.value("name", ""));
    EXPECT_EQ(scenes, (std::vector<std::string>{last, "Start"}));
}

TEST(AutopilotRunTest, ARouteThatIsBrokenOrDoesNotClearItsLevelFailsTheRun) {
    // Level-1 as its route plays it; each case leaves out or breaks a part.
    const struct {
        const char* what;
        const char* route;
        int exit;
        std::vector<std::string> says;
    } cases[] = {
        {"a line that is no step", "go 0 1\nhop\n", 2, {":2: unknown step \"hop\""}},
        {"stopped short of everything", "go 0 2\n", 4,
         {"the route did not clear Level-1:", " of 9 crystals missed (", "the finish not reached"}},
        {"into the first gap without a jump", "go 0 2\ngo 0 5\ngo 0 8\ngo 0 13\n", 4, {"1 death", "the finish not reached"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = TempName("case.route");
        std::ofstream(path) << c.route;
        RunResult r = PlayHeadless({"--scene", "Level-1", "--route", path, "--seconds", "30"}, "case");
        EXPECT_EQ(r.exit, c.exit) << r.err;
        for (const std::string& part : c.says) EXPECT_NE(r.err.find(part), std::string::npos) << r.err;
        fs::remove(path);
    }
}

}  // namespace
