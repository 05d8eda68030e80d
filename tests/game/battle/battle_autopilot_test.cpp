// Every battle can be won: the battle autopilot plays it headless with the
// stick, the jump and cast buttons and the spell buttons only, from a fresh
// store and with every spell bought (and another outfit worn), at several
// seeds. A win adds 3 stars, opens the win panel, and the interstitial comes
// 2.25 s later; the battle is won without the hero going down (no restart).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include "app/app.h"

namespace {

struct BattleRun {
    int exit = -1;
    std::vector<nlohmann::json> trace;
    nlohmann::json store;
};

BattleRun Play(int battle, int seed, bool bought, const std::string& extraScript = "") {
    const std::string name = "Battle-" + std::to_string(battle);
    // The process id keeps runs of two builds at once from sharing files.
    const std::string stem = ::testing::TempDir() + "pilot_" + std::to_string(getpid()) + "_" + name + "_" +
                             std::to_string(seed) + (bought ? "_b" : "_f") + (extraScript.empty() ? "" : "_x");
    {
        std::ofstream script(stem + ".script");
        script << "0 ads interstitial ready\n";
        if (bought)
            script << "0 store set TotalStars int 7\n0 store set PlayerOutfit int 3\n0 store set FireUnlocked int 1\n"
                      "0 store set IceUnlocked int 1\n0 store set PoisonUnlocked int 1\n0 store set ThunderUnlocked int 1\n";
        script << extraScript;
    }
    char* outText = nullptr;
    size_t outSize = 0;
    std::FILE* out = open_memstream(&outText, &outSize);
    std::FILE* err = std::tmpfile();
    BattleRun r;
    r.exit = app::Main({"--headless", "--scene", name, "--autopilot", "--seed", std::to_string(seed), "--script",
                        stem + ".script", "--trace", stem + ".jsonl", "--dump-store"},
                       out, err);
    std::fclose(out);
    std::fclose(err);
    const std::string dump(outText, outSize);
    std::free(outText);
    r.store = nlohmann::json::parse(dump.substr(0, dump.find('\n')), nullptr, false);
    std::ifstream in(stem + ".jsonl");
    for (std::string line; std::getline(in, line);) r.trace.push_back(nlohmann::json::parse(line));
    return r;
}

// Game time of the first trace event matching `match`, or -1.
template <class F>
double FirstAt(const BattleRun& r, F match) {
    for (const auto& e : r.trace)
        if (match(e)) return e["t"].get<double>();
    return -1.0;
}

bool Is(const nlohmann::json& e, const char* ev, const char* key, const char* value) {
    return e.value("ev", "") == ev && e.value(key, "") == value;
}

TEST(BattleAutopilot, WinsEveryBattleAtEverySeed) {
    for (int battle = 1; battle <= 6; ++battle) {
        for (bool bought : {false, true}) {
            for (int seed : {1, 2, 3}) {
                SCOPED_TRACE("Battle-" + std::to_string(battle) + (bought ? ", spells bought" : ", fresh store") +
                             ", seed " + std::to_string(seed));
                const BattleRun r = Play(battle, seed, bought);
                ASSERT_EQ(r.exit, 0);
                int loads = 0;
                for (const auto& e : r.trace) loads += e.value("ev", "") == "scene";
                EXPECT_EQ(loads, 1) << "the hero went down and the battle started over";
                EXPECT_EQ(r.store.value("TotalStars", 0), bought ? 7 + 3 : 3);
                const double won = FirstAt(r, [](const auto& e) { return Is(e, "active", "entity", "WinPanel") && e["value"] == true; });
                ASSERT_GT(won, 0.0) << "no win panel";
                const double ad = FirstAt(r, [](const auto& e) { return Is(e, "ad", "call", "interstitial.show"); });
                EXPECT_NEAR(ad - won, 2.25, 1.5 / 60.0) << "the interstitial 2.25 s after the win";
                EXPECT_GT(FirstAt(r, [](const auto& e) {
                              return e.value("ev", "") == "log" &&
                                     e.value("text", "").rfind("BattleAutopilot: Battle-", 0) == 0;
                          }),
                          0.0);
                // Bought spells are on offer (and cast); the worn outfit is the one shown.
                const bool fireHidden = FirstAt(r, [](const auto& e) {
                                            return Is(e, "active", "entity", "SpellButton-1") && e["value"] == false;
                                        }) >= 0.0;
                EXPECT_EQ(fireHidden, !bought);
                const bool fireCast = FirstAt(r, [](const auto& e) {
                                          return e.value("ev", "") == "sound" &&
                                                 e.value("entity", "").rfind("FireCastSound", 0) == 0;
                                      }) >= 0.0;
                EXPECT_EQ(fireCast, bought);
                const bool knight = FirstAt(r, [](const auto& e) { return Is(e, "active", "entity", "Red") && e["value"] == false; }) >= 0.0;
                EXPECT_EQ(knight, bought);
            }
        }
    }
}

// The boss chooses its next attack (a "Jump", "Smash Attack" or "Stab Attack"
// of its own) only once the last one is over: never while its spin hazard is
// out, whatever spells and walls of earlier attacks land meanwhile.
TEST(BattleAutopilot, TheBossNeverAttacksWhileItsSpinHazardIsOut) {
    struct Case {
        int battle;
        int seed;
    } cases[] = {{1, 7}, {3, 7}, {5, 23}};
    for (const Case& c : cases) {
        SCOPED_TRACE("Battle-" + std::to_string(c.battle) + " seed " + std::to_string(c.seed));
        const BattleRun r = Play(c.battle, c.seed, false);
        ASSERT_EQ(r.exit, 0);
        bool spinOut = false;
        int spins = 0, choices = 0, duringSpin = 0;
        for (const auto& e : r.trace) {
            if (Is(e, "active", "entity", "SpinHazard")) {
                spinOut = e.value("value", false);
                spins += spinOut;
            }
            if (Is(e, "anim", "entity", "Boss")) {
                const std::string t = e.value("trigger", "");
                if (t == "Jump" || t == "Smash Attack" || t == "Stab Attack") {
                    ++choices;
                    duringSpin += spinOut;
                }
            }
        }
        EXPECT_GT(spins, 1) << "the spin hazard came out";
        EXPECT_GT(choices, 3);
        EXPECT_EQ(duringSpin, 0) << "of " << choices << " attack triggers";
    }
}

// Left on its win panel for minutes while leftover minions (or a boss spell
// still in flight) go on casting at the frozen hero, a battle still pays its
// 3 stars once, and the hero stays up.
TEST(BattleAutopilot, AWonBattleLeftOnItsWinPanelPaysThreeStarsOnce) {
    struct Case {
        int battle;
        int seed;
    } cases[] = {{4, 23}, {6, 7}, {1, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE("Battle-" + std::to_string(c.battle) + " seed " + std::to_string(c.seed));
        const BattleRun r = Play(c.battle, c.seed, false, "400 quit\n");
        ASSERT_EQ(r.exit, 0);
        ASSERT_TRUE(r.store.is_object());
        EXPECT_EQ(r.store.value("TotalStars", -1), 3);
        int starWrites = 0;
        for (const auto& e : r.trace) starWrites += Is(e, "store", "key", "TotalStars");
        EXPECT_EQ(starWrites, 1);
        EXPECT_LT(FirstAt(r, [](const nlohmann::json& e) { return Is(e, "active", "entity", "RevivePanel") && e.value("value", false); }), 0.0)
            << "no revive offer after the win";
    }
}

}  // namespace

// Every battle says its goal as it starts, for three seconds, and its HUD
// counts down to the win: the boss's hit points to 0, or the waves up to the
// last and the minions left to 0.
TEST(BattleAutopilot, TheGoalIsSaidAtTheStartAndCountedToTheWin) {
    struct Case {
        int battle;
        const char* goal;
        const char* firstCount;
        const char* lastCount;
        int waves;  // 0: a boss battle
    } cases[] = {{1, "Defeat the boss", "Boss 10/10", "Boss 0/10", 0},
                 {2, "Survive 2 waves", "6 minions left", "0 minions left", 2},
                 {3, "Defeat the boss", "Boss 15/15", "Boss 0/15", 0},
                 {4, "Survive 3 waves", "9 minions left", "0 minions left", 3},
                 {5, "Defeat the boss", "Boss 20/20", "Boss 0/20", 0},
                 {6, "Survive 3 waves", "12 minions left", "0 minions left", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("Battle-" + std::to_string(c.battle));
        const BattleRun r = Play(c.battle, 1, false);
        ASSERT_EQ(r.exit, 0);
        const char* counter = c.waves ? "MinionsLeftText" : "BossHealthText";
        std::vector<std::string> goals, counts, waves;
        double shown = -1.0, hidden = -1.0;
        for (const auto& e : r.trace) {
            if (Is(e, "text", "entity", "GoalText")) goals.push_back(e.value("value", ""));
            if (Is(e, "text", "entity", counter)) counts.push_back(e.value("value", ""));
            if (Is(e, "text", "entity", "WaveText")) waves.push_back(e.value("value", ""));
            if (Is(e, "active", "entity", "GoalBanner")) (e.value("value", false) ? shown : hidden) = e["t"].get<double>();
        }
        EXPECT_EQ(goals, std::vector<std::string>{c.goal});
        EXPECT_EQ(shown, 0.0);
        EXPECT_NEAR(hidden, 3.0, 1.5 / 60.0);
        ASSERT_FALSE(counts.empty());
        EXPECT_EQ(counts.front(), c.firstCount);
        EXPECT_EQ(counts.back(), c.lastCount);
        if (c.waves) {
            const std::string of = " of " + std::to_string(c.waves);
            ASSERT_FALSE(waves.empty());
            EXPECT_EQ(waves.front(), "Wave 1" + of);
            EXPECT_EQ(waves.back(), "Wave " + std::to_string(c.waves) + of);
        } else {
            EXPECT_TRUE(waves.empty()) << "a boss battle counts no waves";
        }
    }
}
