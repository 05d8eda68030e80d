// The rating of a finish and the progress markers, side by side for the
// crystal counts where their thresholds differ.
#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "engine/platform/debug_log.h"
#include "engine/store/store.h"
#include "game/core/star_rating.h"

namespace {

struct Case {
    int32_t total, collected;
    int32_t stars;
    bool left, middle, right;
    int32_t markers;
};

const Case kCases[] = {
    // no crystals at all: complete from the start
    {0, 0, 3, true, true, true, 3},
    // t = 1..3: q = 0, so anything short of all, none included, gives two stars
    {1, 0, 2, true, false, true, 2},
    {1, 1, 3, true, true, true, 3},
    {2, 0, 2, true, false, true, 0},
    {3, 2, 2, true, false, true, 2},
    // t = 7: q = 3 (division first), h = 3
    {7, 0, 0, false, false, false, 0},
    {7, 1, 1, false, true, false, 1},
    {7, 2, 1, false, true, false, 1},
    {7, 3, 2, true, false, true, 2},
    {7, 6, 2, true, false, true, 2},
    {7, 7, 3, true, true, true, 3},
    // t = 10: q = 6, not 7; h = 5: the second marker turns at 5, two stars at 6
    {10, 1, 1, false, true, false, 1},
    {10, 4, 1, false, true, false, 1},
    {10, 5, 1, false, true, false, 2},
    {10, 6, 2, true, false, true, 2},
    {10, 9, 2, true, false, true, 2},
    {10, 10, 3, true, true, true, 3},
    // a crystal not counted at the start still counts: more than all is all
    {2, 3, 3, true, true, true, 3},
    // a count that went below zero rates as none
    {10, -1, 0, false, false, false, 0},
};

TEST(StarRating, Table) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.collected) + " of " + std::to_string(c.total));
        const game::StarRating r = game::RateLevel(c.collected, c.total);
        EXPECT_EQ(r.stars, c.stars);
        EXPECT_EQ(r.picture, 3 - c.stars);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.middle, c.middle);
        EXPECT_EQ(r.right, c.right);
        EXPECT_EQ(game::ReachedStarMarkers(c.collected, c.total), c.markers);
    }
}

TEST(StarRating, AddStarsStopsAtTheLimit) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const struct {
        int32_t balance, stars, expected;
    } cases[] = {
        {0, 3, 3},
        {40, 0, 40},
        {kMax - 3, 3, kMax},
        {kMax - 1, 3, kMax},  // a damaged store near the limit: no wrap to a debt
        {kMax, 3, kMax},
        {-5, 3, -2},  // a debt the store should never hold is paid down, not reset
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.stars));
        EXPECT_EQ(game::AddStars(c.balance, c.stars), c.expected);
    }
}

TEST(StarRating, AStarCountBelowZeroInTheStoreCountsAsZeroAndIsLogged) {
    const struct {
        const char* what;
        engine::KeyValueStore::Value held;
        int32_t read;
        bool logged;
    } cases[] = {
        {"a balance", 12, 12, false},
        {"nothing yet", 0, 0, false},
        {"a debt no play gives", -4, 0, true},
        {"the lowest integer", std::numeric_limits<int32_t>::min(), 0, true},
        {"a text where the count belongs", std::string("lots"), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::MemoryStore store;
        if (const int32_t* i = std::get_if<int32_t>(&c.held))
            store.SetInt("TotalStars", *i);
        else
            store.SetText("TotalStars", std::get<std::string>(c.held));
        engine::DebugLog log;
        std::vector<std::string> lines;
        log.AddSink([&](std::string_view l) { lines.emplace_back(l); });
        EXPECT_EQ(game::ReadStarCount(store, "TotalStars", log), c.read);
        ASSERT_EQ(lines.size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_NE(lines[0].find("\"TotalStars\""), std::string::npos) << lines[0];
        }
    }
}

}  // namespace
