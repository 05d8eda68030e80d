/*
 * Tests the validator that loads scenes and prefabs from an asset folder and returns what is wrong
 * as lines of text, one per problem. The fixture holds the registry of known component types and a
 * check that scenes named "Level-..." have an entity tagged "Player". Tests validate either the
 * shared test data or files they write to a TempAssets folder, then compare whole lists, so the
 * order and number of problems matter as well as their wording.
 */
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "temp_assets.h"
#include "test_components.h"

using namespace assets_test;

namespace {

// True if at least one line contains the fragment; used where the full wording is not pinned down.
bool Has(const std::vector<std::string>& lines, const std::string& fragment) {
    for (const auto& l : lines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

// Joins the lines for a failure message, so a failed comparison shows every problem found.
std::string Dump(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

class ValidatorTest : public ::testing::Test {
protected:
    ValidatorTest() {
        RegisterTestComponents(registry);
        // Problems are appended without a file name; the validator puts the scene's path in front,
        // as the expected lines below show.
        checks.Add("Level-", [](const engine::Scene& s, std::vector<std::string>& problems) {
            if (!s.FindWithTag("Player")) problems.push_back("a level needs an entity tagged \"Player\"");
        });
    }
    engine::ComponentRegistry registry;
    engine::SceneChecks checks;
};

TEST_F(ValidatorTest, TestFixturesAreValid) {
    const auto problems = engine::ValidateAll(SHARDHOP_TEST_DATA, registry, checks);
    EXPECT_TRUE(problems.empty()) << Dump(problems);
    // The list is alphabetical and complete, so adding a scene to the test data means adding its
    // name here.
    EXPECT_EQ(engine::SceneNames(SHARDHOP_TEST_DATA),
              (std::vector<std::string>{"Forward", "Instances", "Kinds", "Lists", "NestedOverrides"}));
}

TEST_F(ValidatorTest, ReportsLoadProblemsAndChecksOfEveryScene) {
    TempAssets assets;
    assets.Write("scenes/Level-1.json", R"({"entities": [{"name": "Hero", "tag": "Player"}]})");
    assets.Write("scenes/Level-2.json", R"({"entities": [{"name": "Hero", "tag": "Enemy"}]})");
    // The check is for levels only; the menu has no hero.
    assets.Write("scenes/Start.json", R"({"entities": [{"name": "Menu"}]})");
    // Sits in a subfolder, which shows that scenes are searched for recursively. It holds a faulty
    // field of its own and also places the broken prefab.
    assets.Write("scenes/worlds/Level-9.json", R"({"entities": [
        {"components": [{"type": "Health", "hp": "x"}]},
        {"prefab": "Broken"}
    ]})");
    assets.Write("prefabs/Broken.json", R"({"components": [{"type": "Nope"}]})");
    assets.Write("scenes/Level-3.json", R"({"entities": [{"prefab": "Broken", "tag": "Player"}]})");
    // Built anyway by the validator, with the reference left empty.
    assets.Write("scenes/Level-4.json", R"({"entities": [{"name": "Hero", "tag": "Player",
        "components": [{"type": "Link", "health": "Hero"}]}]})");
    // No scene places it, but code may clone it by name.
    assets.Write("prefabs/Unused.json", R"({"components": [{"type": "Health", "hp": true}]})");

    const auto problems = engine::ValidateAll(assets.Root(), registry, checks);
    const std::string root = assets.Root();
    // The prefab's fault is listed where Level-3, the first scene to place it, comes in the order,
    // and not again for Level-9, which places it too. Prefabs that no scene places come last.
    // Level-1 and Start add nothing.
    EXPECT_EQ(problems, (std::vector<std::string>{
                            root + "/scenes/Level-2.json: a level needs an entity tagged \"Player\"",
                            root + "/prefabs/Broken.json: /components/0/type: unknown component type \"Nope\"",
                            root + "/scenes/Level-4.json: /entities/0/components/0/health: entity \"Hero\" has no "
                                   "Health component",
                            root + "/scenes/worlds/Level-9.json: /entities/0/components/0/hp: expected an integer, "
                                   "found the text \"x\"",
                            root + "/prefabs/Unused.json: /components/0/hp: expected an integer, found true",
                        }))
        << Dump(problems);
}

TEST_F(ValidatorTest, ChecksSeeTheSceneAsAuthoredWithoutCreation) {
    TempAssets assets;
    assets.Write("scenes/Level-1.json",
                 R"({"entities": [{"name": "Hero", "tag": "Player", "components": ["Probe"]},
                                  {"name": "Off", "tag": "Player", "active": false}]})");
    // Starts at -1 so that a check that never ran, or found no Probe, cannot pass for a Probe with
    // zero creations.
    int sawCreated = -1;
    size_t players = 0;
    engine::SceneChecks probeChecks;
    probeChecks.Add("", [&](const engine::Scene& s, std::vector<std::string>&) {
        s.ForEachEntity([&](engine::Entity& e) {
            if (auto* p = e.Get<Probe>()) sawCreated = p->created;
        });
        std::vector<engine::Entity*> found;
        s.FindAllWithTag("Player", found);
        players = found.size();
    });
    // An exception from a check becomes a problem of the scene instead of ending the validation.
    // The check added before it has still run, as the values it captured show.
    probeChecks.Add("", [](const engine::Scene&, std::vector<std::string>&) { throw std::runtime_error("boom"); });
    const auto problems = engine::ValidateScene(assets.Root(), "Level-1", registry, probeChecks);
    EXPECT_EQ(sawCreated, 0);
    EXPECT_EQ(players, 1u);  // tag lookups see only active entities, as in play
    EXPECT_EQ(problems, (std::vector<std::string>{assets.Root() + "/scenes/Level-1.json: a scene check failed: boom"}));
}

TEST_F(ValidatorTest, WarningChecksListWithoutFailingAndSeeWhichScenesExist) {
    TempAssets assets;
    assets.Write("scenes/Level-1.json", R"({"entities": [{"name": "Hero", "tag": "Player"}]})");
    assets.Write("scenes/Start.json", R"({"entities": [{"name": "Menu"}]})");
    // The check reaches the asset folder through the scene's runtime. Level-1 exists and Level-2
    // does not, so one warning is expected; without a source both names would be reported and the
    // comparison below would fail.
    checks.AddWarning("Start", [](const engine::Scene& s, std::vector<std::string>& warnings) {
        const engine::SceneSource* source = s.GetRuntime().GetSceneSource();
        for (const char* name : {"Level-1", "Level-2"})
            if (!source || !source->Exists(name)) warnings.push_back(std::string(name) + " is still to come");
    });
    std::vector<std::string> warnings;
    EXPECT_EQ(engine::ValidateAll(assets.Root(), registry, checks, &warnings), std::vector<std::string>{});
    EXPECT_EQ(warnings, (std::vector<std::string>{assets.Root() + "/scenes/Start.json: Level-2 is still to come"}));
    // Emptied so that the count below comes from the second call alone.
    warnings.clear();
    EXPECT_EQ(engine::ValidateScene(assets.Root(), "Start", registry, checks, &warnings), std::vector<std::string>{});
    EXPECT_EQ(warnings.size(), 1u);
    // Callers that ask for no warnings get none, and no problem either.
    EXPECT_EQ(engine::ValidateScene(assets.Root(), "Start", registry, checks), std::vector<std::string>{});
}

// A missing scene and a folder without scenes each give exactly one problem rather than an
// exception or an empty list that would look like success.
TEST_F(ValidatorTest, UnknownSceneAndEmptyFolder) {
    TempAssets assets;
    const auto one = engine::ValidateScene(assets.Root(), "Level-5", registry, checks);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(Has(one, "no scene named \"Level-5\"")) << Dump(one);
    const auto all = engine::ValidateAll(assets.Root(), registry, checks);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(Has(all, "no scene files in")) << Dump(all);
}

}  // namespace
