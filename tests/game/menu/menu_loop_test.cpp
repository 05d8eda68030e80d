// The whole loop, played headless from the menu by the names a player taps:
// into Level-1, finished along its route, the next level, home, the Bat
// bought and selected and worn in the next level, the Fire spell bought, the
// advert watched. The trace and the store dump show every key it writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "engine/assets/assets.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "game/menu/menu_boss_level.h"
#include "game/menu/menu_level_button.h"

namespace {

struct LoopRun {
    int exit = -1;
    std::vector<nlohmann::json> trace;
    nlohmann::json store;
    std::string errors;

    std::vector<nlohmann::json> Events(const std::string& ev) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : trace)
            if (e.value("ev", "") == ev) out.push_back(e);
        return out;
    }
    // The (only) probe of `entity`.
    nlohmann::json Probe(const std::string& entity) const {
        for (const auto& e : Events("probe"))
            if (e["entity"] == entity) return e;
        return {};
    }
    bool Has(const std::string& ev, const std::string& key, const std::string& value, double t) const {
        for (const auto& e : Events(ev))
            if (e.contains(key) && e[key] == value && std::abs(e["t"].get<double>() - t) < 1e-3) return true;
        return false;
    }
};

LoopRun Play(const std::string& script, std::vector<std::string> extra = {}) {
    const std::string tracePath = ::testing::TempDir() + script + ".jsonl";
    char* outText = nullptr;
    size_t outSize = 0;
    std::FILE* out = open_memstream(&outText, &outSize);
    std::FILE* err = std::tmpfile();
    LoopRun r;
    std::vector<std::string> args = {"--headless", "--scene", "Start", "--script",
                                     std::string(SHARDHOP_TEST_DATA) + "/" + script, "--trace", tracePath, "--dump-store"};
    args.insert(args.end(), extra.begin(), extra.end());
    r.exit = app::Main(args, out, err);
    std::fclose(out);
    std::rewind(err);
    for (int c; (c = std::fgetc(err)) != EOF;) r.errors += static_cast<char>(c);
    std::fclose(err);
    const std::string dump(outText, outSize);
    std::free(outText);
    r.store = nlohmann::json::parse(dump.substr(0, dump.find('\n')), nullptr, false);
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);) r.trace.push_back(nlohmann::json::parse(line));
    return r;
}

TEST(MenuLoop, FromTheMenuThroughALevelAndBothShopsToTheAdvert) {
    const LoopRun r = Play("menu_loop.script", {"--route", SHARDHOP_ASSET_DIR "/routes/Level-1.route"});
    ASSERT_EQ(r.exit, 0) << r.errors;

    std::vector<std::string> scenes;
    for (const auto& e : r.Events("scene")) scenes.push_back(e["name"]);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Start", "Level-1", "Level-2", "Start", "Level-2", "Start"}));

    // Every key the loop writes, in order, with its value.
    std::vector<std::pair<std::string, nlohmann::json>> writes;
    for (const auto& e : r.Events("store")) writes.emplace_back(e["key"], e.contains("int") ? e["int"] : e["text"]);
    const std::vector<std::pair<std::string, nlohmann::json>> expected = {
        {"TotalStars", 7},           // the script's returning player
        {"HasCheckUpdate", 1},       // the menu's save upgrade, nothing to upgrade
        {"Safe", "Level-1"},         // Level-1 starts
        {"1star", 3},                // ... and is finished along its route with every crystal
        {"TotalStars", 10},
        {"Unlock2", 1},
        {"Safe", "Level-2"},         // the next level
        {"BatShop", 1},              // the Bat bought
        {"TotalStars", 5},
        {"PlayerOutfit", 1},         // ... and selected
        {"Safe", "Level-2"},         // the next level again, with the Bat
        {"FireUnlocked", 1},         // the Fire spell
        {"TotalStars", 0},
        {"TotalStars", 2},           // the advert's two stars, at the press
    };
    EXPECT_EQ(writes, expected);
    EXPECT_EQ(r.store, nlohmann::json::parse(R"({"1star": 3, "BatShop": 1, "FireUnlocked": 1, "HasCheckUpdate": 1,
        "PlayerOutfit": 1, "Safe": "Level-2", "TotalStars": 2, "Unlock2": 1})"));

    // Home again: the balance shows what was earned, and the Beach page Level-1's
    // three stars (its buttons read the store when the page first opens).
    EXPECT_TRUE(r.Has("text", "value", "10", 16.5)) << "the balance label when the menu opens";
    for (const char* star : {"Star01", "Star02", "Star03"}) EXPECT_EQ(r.Probe(star).value("activeSelf", false), true) << star;
    // The next level shows the Bat, not Red.
    EXPECT_EQ(r.Probe("Bat").value("active", false), true);
    EXPECT_EQ(r.Probe("Red").value("active", true), false);
    // The spell shop hides the bought spell's button; the advert hides its own.
    EXPECT_TRUE(r.Has("active", "entity", "SpellFireBuy", 22.5));
    EXPECT_TRUE(r.Has("active", "entity", "StartAdReward", 23.5));
    // Sounds of the shop: a purchase, a selection, never a refusal.
    EXPECT_TRUE(r.Has("sound", "entity", "BuySound", 17.5));
    EXPECT_TRUE(r.Has("sound", "entity", "SelectSound", 18.0));
    EXPECT_TRUE(r.Has("sound", "entity", "BuySound", 23.5));
    for (const auto& e : r.Events("sound")) EXPECT_NE(e["entity"], "FailedSound");
    // The reward notice grants nothing; it is only logged.
    EXPECT_TRUE(r.Has("log", "text", "HandleRewardBasedVideoRewarded event received for 1 Reward", 24.0));
}

// The shipped menu as authored: forty level buttons, ten a world page in
// order, and six battle buttons on the boss-battle screen.
TEST(MenuScene, HoldsEveryLevelOnItsWorldsPageAndEveryBattle) {
    engine::Runtime rt;
    app::RegisterAllComponents(rt.Registry());
    engine::JsonSceneSource files(SHARDHOP_ASSET_DIR, rt.Registry());
    engine::Scene& scene = rt.GetScene();
    scene.BeginBuild("Start");
    files.Build(scene, "Start");
    auto pageOf = [](const engine::Entity& e) {
        for (const engine::Entity* p = e.Parent(); p; p = p->Parent())
            if (p->Name().ends_with("Tab")) return p->Name();
        return std::string();
    };
    std::map<int32_t, std::string> levels, battles;
    scene.ForEachEntity([&](engine::Entity& e) {
        if (auto* b = e.Get<game::MenuLevelButton>()) levels[b->levelNumber] = pageOf(e);
        if (auto* b = e.Get<game::MenuBossLevel>()) battles[b->bossLevelNumber] = pageOf(e);
    });
    const char* worlds[] = {"BeachTab", "SnowTab", "DesertTab", "FlatTab"};
    std::map<int32_t, std::string> expectedLevels, expectedBattles;
    for (int32_t n = 1; n <= 40; ++n) expectedLevels[n] = worlds[(n - 1) / 10];
    for (int32_t n = 1; n <= 6; ++n) expectedBattles[n] = "BossBattleTab";
    EXPECT_EQ(levels, expectedLevels);
    EXPECT_EQ(battles, expectedBattles);
    scene.Clear();
    scene.FinishBuild();
    rt.Shutdown();
}

TEST(MenuLoop, EveryScreenByItsButtonsAndTheButtonsThatDoNothing) {
    const LoopRun r = Play("menu_tour.script");
    ASSERT_EQ(r.exit, 0) << r.errors;
    EXPECT_EQ(r.Events("scene").size(), 1u) << "no press left the menu";
    EXPECT_EQ(r.Events("log").size(), 0u) << "every button bound, nothing complained";
    // Only the save upgrade and Red's selection write; a refused purchase writes nothing.
    EXPECT_EQ(r.store, nlohmann::json::parse(R"({"HasCheckUpdate": 1, "PlayerOutfit": 0})"));
    std::map<std::string, int> sounds;
    for (const auto& e : r.Events("sound"))
        if (e["action"] == "play") ++sounds[e["entity"].get<std::string>()];
    EXPECT_EQ(sounds, (std::map<std::string, int>{{"ButtonSound", 20}, {"FailedSound", 2}, {"SelectSound", 1},
                                                  {"MenuMusic", 1}}))
        << "each of the 20 switches clicks; locked and coming levels and battles are silent";
    const auto urls = r.Events("url");
    ASSERT_EQ(urls.size(), 2u);
    for (const auto& u : urls) EXPECT_EQ(u["url"], "market://details?id=com.shardhop.game");
    // The how-to-play hint, first shown at 3 s, removes itself 15 s later.
    ASSERT_EQ(r.Events("remove").size(), 1u);
    EXPECT_EQ(r.Events("remove")[0]["entity"], "Hint");
    EXPECT_NEAR(r.Events("remove")[0]["t"].get<double>(), 18.0, 1e-3);
}

}  // namespace
