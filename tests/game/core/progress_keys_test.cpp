// Key names built from level numbers, and the level number of a scene name.
#include <gtest/gtest.h>

#include <set>

#include "game/core/core.h"

namespace {

using game::keys::LevelNumber;

// The number is what follows the last dash, or the whole name without one: "Level-2-9" gives 9 and
// "Level--5" gives 5, not -5. It must be digits only and fit in 32 bits; leading zeros are
// allowed.
TEST(ProgressKeys, LevelNumberFromSceneName) {
    struct Case {
        const char* scene;
        // Optional, because 0 is a valid number and must differ from having none.
        std::optional<int32_t> number;
    };
    const Case cases[] = {
        {"Level-12", 12},        {"Level-1", 1},         {"Battle-3", 3},    {"Level-007", 7},
        {"42", 42},              {"Level-2-9", 9},       {"Level-0", 0},     {"Level-2147483647", 2147483647},
        {"Level-", std::nullopt}, {"", std::nullopt},     {"Level-5x", std::nullopt},
        {"Level- 5", std::nullopt}, {"Level-+5", std::nullopt}, {"Level--5", 5},
        {"Level-2147483648", std::nullopt}, {"Level-99999999999", std::nullopt}, {"Start", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelNumber(c.scene), c.number) << "\"" << c.scene << "\"";
}

TEST(ProgressKeys, FamiliesAndFlags) {
    EXPECT_EQ(game::keys::Unlock(12), "Unlock12");
    EXPECT_EQ(game::keys::Stars(12), "12star");
    EXPECT_EQ(game::keys::Stars(1), "1star");
    // An index without a flag gives an empty name, below the range as well as above it.
    EXPECT_EQ(game::keys::OutfitBoughtFlag(0), "");
    EXPECT_EQ(game::keys::OutfitBoughtFlag(1), "BatShop");
    EXPECT_EQ(game::keys::OutfitBoughtFlag(4), "WerewolfShop");
    EXPECT_EQ(game::keys::OutfitBoughtFlag(5), "WizardShop");
    EXPECT_EQ(game::keys::OutfitBoughtFlag(6), "");
    EXPECT_EQ(game::keys::SpellUnlockedFlag(0), "");
    EXPECT_EQ(game::keys::SpellUnlockedFlag(1), "FireUnlocked");
    EXPECT_EQ(game::keys::SpellUnlockedFlag(4), "ThunderUnlocked");
    EXPECT_EQ(game::keys::SpellUnlockedFlag(5), "");
    // Every flag is a distinct key, and none collides with a fixed key.
    std::set<std::string_view> seen = {game::keys::kSafe, game::keys::kHasCheckUpdate, game::keys::kTotalStars,
                                       game::keys::kLoadAdGameOverInt, game::keys::kPlayerOutfit};
    // From here on each flag must add one entry. A duplicate raises the expected count but not the
    // set's size, so the two differ at the end.
    size_t expected = seen.size();
    // Outfits with an empty flag have no key and are skipped; the comma keeps the insertion and
    // the count under the same condition.
    for (const auto& o : game::keys::kOutfits)
        if (!o.boughtFlag.empty()) seen.insert(o.boughtFlag), ++expected;
    for (const auto& s : game::keys::kBoughtSpells) seen.insert(s.unlockedFlag), ++expected;
    EXPECT_EQ(seen.size(), expected);
}

}  // namespace
