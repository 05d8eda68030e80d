// The first-run upgrade, run as the game runs it: a scene whose entity carries
// StartScript is built, and its creation reads and writes the store.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/scene/runtime.h"
#include "engine/store/store.h"
#include "game/core/core.h"

namespace {

using Value = engine::KeyValueStore::Value;
using Values = std::map<std::string, Value>;
using Writes = std::vector<std::pair<std::string, Value>>;

// A runtime with the store provided and the core components registered.
struct UpgradeFixture {
    engine::Runtime runtime;
    engine::MemoryStore store;
    // Kept in order, because the tests check the sequence of writes and not just the final values.
    Writes writes;
    std::vector<std::string> logLines;

    explicit UpgradeFixture(const Values& before) {
        // Must come before CreateStartScript, which looks the component up by name in this
        // registry.
        game::RegisterCoreComponents(runtime.Registry());
        runtime.Provide<engine::KeyValueStore>(&store);
        for (const auto& [k, v] : before) {
            if (const int32_t* i = std::get_if<int32_t>(&v))
                store.SetInt(k, *i);
            else
                store.SetText(k, std::get<std::string>(v));
        }
        // Attached only after the starting values are stored, so the list holds what the upgrade
        // writes and not the test's own setup.
        store.onWrite = [this](std::string_view k, const Value& v) { writes.emplace_back(std::string(k), v); };
        runtime.Log().AddSink([this](std::string_view l) { logLines.emplace_back(l); });
    }

    // Builds a scene holding one StartScript entity, the way a scene file names it.
    game::StartScript& CreateStartScript() {
        engine::Scene& scene = runtime.GetScene();
        // Lets a test call this again on the same store, as if the game were started anew. A
        // script returned by an earlier call must not be used after this.
        scene.Clear();
        scene.BeginBuild("Start");
        engine::Entity& e = scene.CreateEntity("StartScript");
        const engine::ComponentType* type = runtime.Registry().Find("StartScript");
        EXPECT_NE(type, nullptr);
        // The registry hands back the base type; the cast holds because the entry was found under
        // the script's own name.
        auto& script = static_cast<game::StartScript&>(type->add(e));
        // Creation runs when the build finishes, so the upgrade is complete by the time the script
        // is returned.
        scene.FinishBuild();
        EXPECT_TRUE(script.IsCreated());
        return script;
    }
};

Value I(int32_t v) { return v; }
Value T(const char* v) { return std::string(v); }

struct UpgradeCase {
    const char* name;
    Values before;
    Writes writes;       // in order
    // Stays 0 when no sum was made, whatever TotalStars holds in the store.
    int32_t totalStarsAmount;
};

TEST(StartScript, UpgradeOnCreation) {
    // The new total is 5 plus the ratings of levels 2 to 5: 5 + 3 + 1 + 0 + 2 = 11, with the
    // missing rating of level 4 counting as 0. Level 1's three stars are left out, and the old
    // total of 40 is replaced, not added to.
    const Values level5 = {{"Safe", T("Level-5")}, {"1star", I(3)}, {"2star", I(3)}, {"3star", I(1)},
                           {"5star", I(2)},        {"TotalStars", I(40)}};
    // A missing level and level 1 write only the flag. A name without a usable number writes
    // nothing, not even the flag, so a later creation can try again.
    const UpgradeCase cases[] = {
        {"fresh installation", {}, {{"HasCheckUpdate", I(1)}}, 0},
        {"last level was level 1", {{"Safe", T("Level-1")}, {"TotalStars", I(7)}, {"1star", I(3)}},
         {{"HasCheckUpdate", I(1)}}, 0},
        {"last level was level 5",
         level5,
         {{"Unlock2", I(1)}, {"Unlock3", I(1)}, {"Unlock4", I(1)}, {"Unlock5", I(1)}, {"TotalStars", I(11)},
          {"HasCheckUpdate", I(1)}},
         11},
        {"already upgraded, even with a later level",
         {{"HasCheckUpdate", I(1)}, {"Safe", T("Level-9")}, {"TotalStars", I(4)}, {"3star", I(3)}}, {}, 0},
        {"upgrade flag holding another non-zero value", {{"HasCheckUpdate", I(2)}, {"Safe", T("Level-3")}}, {}, 0},
        {"non-numeric level", {{"Safe", T("Level-abc")}, {"TotalStars", I(9)}}, {}, 0},
        {"nothing after the dash", {{"Safe", T("Level-")}}, {}, 0},
        {"digits then letters", {{"Safe", T("Level-4b")}, {"2star", I(3)}}, {}, 0},
        {"name without a dash is a number as a whole",
         {{"Safe", T("3")}, {"2star", I(2)}, {"3star", I(1)}},
         {{"Unlock2", I(1)}, {"Unlock3", I(1)}, {"TotalStars", I(8)}, {"HasCheckUpdate", I(1)}},
         8},
        {"level 0 only adds the bonus", {{"Safe", T("Level-0")}, {"TotalStars", I(30)}},
         {{"TotalStars", I(5)}, {"HasCheckUpdate", I(1)}}, 5},
        {"\"Safe\" is compared exactly", {{"Safe", T("level-1")}, {"TotalStars", I(30)}},
         {{"TotalStars", I(5)}, {"HasCheckUpdate", I(1)}}, 5},
        {"a number beyond 32 bits is not a level", {{"Safe", T("Level-99999999999")}}, {}, 0},
    };
    for (const UpgradeCase& c : cases) {
        SCOPED_TRACE(c.name);
        UpgradeFixture f(c.before);
        game::StartScript& script = f.CreateStartScript();
        // The flag comes last in each list of writes, so an upgrade cut short before it would run
        // again at the next creation.
        EXPECT_EQ(f.writes, c.writes);
        EXPECT_EQ(script.totalStarsAmount, c.totalStarsAmount);
        // Nothing but the listed writes changed the store.
        Values after = c.before;
        // Replaying the writes over the starting values gives the expected store, which also
        // exposes a value that was changed or removed without being reported.
        for (const auto& [k, v] : c.writes) after[k] = v;
        EXPECT_EQ(f.store.All(), after);
    }
}

TEST(StartScript, SecondCreationChangesNothing) {
    UpgradeFixture f({{"Safe", T("Level-3")}, {"2star", I(1)}, {"3star", I(2)}});
    f.CreateStartScript();
    EXPECT_EQ(f.store.GetInt("TotalStars"), 8);
    const Values afterFirst = f.store.All();
    f.writes.clear();
    // Later play moved on: a new level was started and stars were spent.
    f.store.SetText("Safe", "Level-6");
    // Spent down to 2, so that a second upgrade would show: it would put the total back to 8 and
    // unlock level 4.
    f.store.SetInt("TotalStars", 2);
    // The test's own two changes above were recorded as well and must not count as the script's.
    f.writes.clear();
    game::StartScript& again = f.CreateStartScript();
    EXPECT_EQ(f.writes, Writes{});
    EXPECT_EQ(again.totalStarsAmount, 0);
    EXPECT_EQ(f.store.GetInt("TotalStars"), 2);
    EXPECT_EQ(f.store.GetInt("Unlock4"), 0);
    EXPECT_EQ(afterFirst.at("HasCheckUpdate"), I(1));
}

TEST(StartScript, AbandonedUpgradeIsTriedAgainNextCreation) {
    UpgradeFixture f({{"Safe", T("Level-x")}, {"2star", I(3)}});
    f.CreateStartScript();
    EXPECT_EQ(f.writes, Writes{});
    // The unset flag is what allows the retry.
    EXPECT_EQ(f.store.GetInt("HasCheckUpdate"), 0);
    // The level controller writes a proper name; the next creation upgrades.
    f.store.SetText("Safe", "Level-2");
    f.writes.clear();
    f.CreateStartScript();
    // Level 2's three stars and the bonus of 5 make 8.
    EXPECT_EQ(f.writes, (Writes{{"Unlock2", I(1)}, {"TotalStars", I(8)}, {"HasCheckUpdate", I(1)}}));
}

TEST(StartScript, ImplausiblyHighLevelIsLeftAloneAndLogged) {
    // This number fits in 32 bits and so passes as a level number; only the script's own limit
    // stops it. Without that limit the upgrade would write an unlock key for almost two billion
    // levels.
    UpgradeFixture f({{"Safe", T("Level-2000000000")}, {"TotalStars", I(12)}});
    f.CreateStartScript();
    EXPECT_EQ(f.writes, Writes{});
    EXPECT_EQ(f.store.GetInt("HasCheckUpdate"), 0);
    // Stops the test here if the count is wrong, since the next line reads the first entry.
    ASSERT_EQ(f.logLines.size(), 1u);
    EXPECT_NE(f.logLines[0].find("Level-2000000000"), std::string::npos) << f.logLines[0];
}

TEST(StartScript, HighestPlausibleLevelStillUpgrades) {
    // Takes the limit from the script, so the test follows it if it changes. The limit itself is
    // still accepted.
    std::string safe = "Level-" + std::to_string(game::StartScript::kHighestLevelNumber);
    UpgradeFixture f({{"Safe", Value(safe)}});
    f.CreateStartScript();
    // The last key to be unlocked, so the loop must have run all the way up.
    EXPECT_EQ(f.store.GetInt(game::keys::Unlock(game::StartScript::kHighestLevelNumber)), 1);
    // No level has a rating in this store, which leaves just the bonus.
    EXPECT_EQ(f.store.GetInt("TotalStars"), 5);
    EXPECT_EQ(f.store.GetInt("HasCheckUpdate"), 1);
}

TEST(StartScript, OddRatingsInTheStoreDoNotOverflowTheSum) {
    // Two ratings at the 32-bit maximum plus the bonus are far beyond the range, so the total must
    // stop at that maximum and not wrap to a negative balance.
    UpgradeFixture f({{"Safe", T("Level-3")}, {"2star", I(2147483647)}, {"3star", I(2147483647)}});
    f.CreateStartScript();
    EXPECT_EQ(f.store.GetInt("TotalStars"), 2147483647);
}

}  // namespace
