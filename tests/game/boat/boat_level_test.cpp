// A boat level played through the app's runner, on the boat kit: the test
// course in data/ (a channel, seven crystals, two rocks, two checkpoints and
// the finish) beside the game's own prefabs, sounds and pictures. Its route
// wins with three stars; sailing straight wins with fewer; a rock wrecks the
// boat, the revive brings it back at the nearest checkpoint, and there it
// waits for a touch before it sails on.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "boat_course.h"

namespace {

namespace fs = std::filesystem;
using boatfx::CourseAssets;
using nlohmann::json;

struct RunResult {
    int exit = -1;
    std::string err;
    std::vector<json> trace;
    json store;
};

RunResult Play(const std::vector<std::string>& extra, const std::string& tag) {
    const fs::path& assets = CourseAssets();
    const std::string tracePath = ::testing::TempDir() + "boat_" + tag + "_" + std::to_string(getpid()) + ".jsonl";
    std::vector<std::string> args = {"--headless", "--assets", assets.string(), "--scene", "Level-90",
                                     "--trace",    tracePath,      "--dump-store"};
    args.insert(args.end(), extra.begin(), extra.end());
    char* outText = nullptr;
    size_t outSize = 0;
    std::FILE* out = open_memstream(&outText, &outSize);
    std::FILE* err = std::tmpfile();
    RunResult r;
    r.exit = app::Main(args, out, err);
    std::fclose(out);
    std::rewind(err);
    for (int ch; (ch = std::fgetc(err)) != EOF;) r.err += static_cast<char>(ch);
    std::fclose(err);
    const std::string dump(outText, outSize);
    std::free(outText);
    r.store = json::parse(dump.substr(0, dump.find('\n')), nullptr, false);
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);) r.trace.push_back(json::parse(line));
    return r;
}

RunResult PlayScript(const std::string& script, const std::string& tag) {
    const std::string path = ::testing::TempDir() + "boat_" + tag + "_" + std::to_string(getpid()) + ".txt";
    std::ofstream(path) << script;
    return Play({"--script", path}, tag);
}

int Count(const RunResult& r, const std::string& ev, const std::string& entityPrefix) {
    int n = 0;
    for (const json& e : r.trace)
        if (e["ev"] == ev && e.value("entity", "").rfind(entityPrefix, 0) == 0) ++n;
    return n;
}

// The boat's probed positions, in time order.
std::vector<std::pair<double, json>> Probes(const RunResult& r) {
    std::vector<std::pair<double, json>> at;
    for (const json& e : r.trace)
        if (e["ev"] == "probe" && e["entity"] == "Player") at.emplace_back(e["t"], e["pos"]);
    return at;
}

TEST(BoatLevelTest, TheCourseValidates) {
    const fs::path& assets = CourseAssets();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(app::Main({"--validate", "all", "--assets", assets.string()}, out, err), 0);
    std::fclose(out);
    std::fclose(err);
}

// Seven crystals: q = (7 / 4) * 3 = 3. The route takes all seven; the boat
// left to sail straight up the middle takes the three on its line.
TEST(BoatLevelTest, AWinIsRatedByTheCrystalsCollected) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int crystals, stars;
    } cases[] = {
        {"route", {"--autopilot"}, 7, 3},
        {"straight", {}, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        std::string tag = c.name;
        if (args.empty()) {
            const std::string path = ::testing::TempDir() + "boat_straight_" + std::to_string(getpid()) + ".txt";
            std::ofstream(path) << "0.5 pointer down\n0.6 pointer up\n12 quit\n";
            args = {"--script", path};
        }
        RunResult r = Play(args, tag);
        ASSERT_EQ(r.exit, 0) << r.err;
        EXPECT_EQ(Count(r, "remove", "Crystal"), c.crystals);
        EXPECT_EQ(r.store.value("90star", -1), c.stars) << r.store.dump();
        EXPECT_EQ(r.store.value("TotalStars", -1), c.stars);
        EXPECT_EQ(r.store.value("Unlock91", 0), 1);
        EXPECT_EQ(Count(r, "remove", "Player"), 1) << "the boat leaves the level at the finish";
    }
}

// The boat sets off at 0.5, is wrecked on the first rock at 2, and the revive
// at 3 brings it to the nearer checkpoint (z = 36, not the start). There it
// waits, wake hidden, through the tap of the revive button, until the touch at
// 5.2; it then sails on and wins with two crystals, one star.
TEST(BoatLevelTest, AWreckedBoatIsRevivedAtTheNearestCheckpointAndWaitsForATouch) {
    RunResult r = PlayScript(
        "0 ads rewarded ready\n"
        "0.5 pointer down\n"
        "0.6 pointer up\n"
        "2 warp Player -2.5 0 22\n"
        "3 tap ReviveButton\n"
        "3.5 probe Player\n"
        "5 probe Player\n"
        "5.2 pointer down\n"
        "5.3 pointer up\n"
        "6.2 probe Player\n"
        "12 quit\n",
        "revive");
    ASSERT_EQ(r.exit, 0) << r.err;
    double wrecked = -1, shownAgain = -1;
    for (const json& e : r.trace) {
        if (e["ev"] == "create" && e.value("entity", "").rfind("Poof", 0) == 0 && wrecked < 0) wrecked = e["t"];
        if (e["ev"] == "active" && e["entity"] == "Wake" && e["value"] == true && e["t"] > 3.0) shownAgain = e["t"];
    }
    EXPECT_NEAR(wrecked, 2.0, 0.05) << "the rock wrecks the boat";

    const auto at = Probes(r);
    ASSERT_EQ(at.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(at[i].second[0].get<double>(), 0.0, 1e-3);
        EXPECT_NEAR(at[i].second[2].get<double>(), 36.0, 1e-3) << "waiting at the checkpoint";
    }
    EXPECT_NEAR(at[2].second[2].get<double>(), 36.0 + 7.0, 0.2) << "a second of sailing after the touch";
    EXPECT_NEAR(shownAgain, 5.2, 0.05) << "the wake shows again when the boat sets off";

    EXPECT_EQ(r.store.value("90star", -1), 1) << r.store.dump();
    EXPECT_EQ(r.store.value("Unlock91", 0), 1);
}

}  // namespace

namespace {

// The crew on deck wears the outfit the player chose; a number the shop never
// writes leaves the crew as authored (the Red model).
TEST(BoatLevelTest, TheCrewWearsTheOutfitInTheStore) {
    struct Case {
        int outfit;
        const char* shown;  // null: no crew model is switched
    } cases[] = {{0, nullptr}, {3, "Knight"}, {5, "Wizard"}, {9, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outfit);
        RunResult r = PlayScript("0 store set PlayerOutfit int " + std::to_string(c.outfit) + "\n1 quit\n",
                                 "outfit" + std::to_string(c.outfit));
        ASSERT_EQ(r.exit, 0) << r.err;
        std::vector<std::string> switched;
        for (const json& e : r.trace)
            if (e["ev"] == "active")
                for (const char* model : {"Red", "Bat", "Druid", "Knight", "Werewolf", "Wizard"})
                    if (e["entity"] == model) switched.push_back(std::string(model) + (e["value"] == true ? "+" : "-"));
        if (c.shown == nullptr) {
            EXPECT_EQ(switched, std::vector<std::string>{});
        } else {
            EXPECT_EQ(switched, (std::vector<std::string>{"Red-", std::string(c.shown) + "+"}));
        }
    }
}

}  // namespace
