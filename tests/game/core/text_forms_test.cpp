// Every number- or state-dependent text the game shows, in its forms: 0, 1, 2
// and many; worn, owned, affordable and not. One table, so a wrong plural or
// a state's wrong word shows up as one row.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/countdown.h"
#include "game/core/text_forms.h"

namespace tf = game::text_forms;

namespace {

std::string Caption(int whole) {
    // The revive countdown's words are the component's own (the scenes name
    // only the label they go into).
    engine::Countdown countdown;
    return std::to_string(engine::Countdown::WholeSeconds(static_cast<float>(whole))) + " " +
           countdown.CaptionFor(whole);
}

std::string Shop(bool owned, bool worn, int32_t balance) {
    const int32_t price = 5;
    const tf::ItemState state = tf::ShopItemState(owned, worn, balance, price);
    // The button's words, and whether the card greys it.
    return tf::ItemAction(state, price) + (state == tf::ItemState::Unaffordable ? " greyed" : "");
}

}  // namespace

TEST(TextForms, EveryFormOfEveryText) {
    struct Row {
        const char* what;
        std::function<std::string()> text;
        const char* expected;
    } rows[] = {
        // counters and badges: balances, crystals, level buttons
        {"balance 0", [] { return tf::Number(0); }, "0"},
        {"balance 1", [] { return tf::Number(1); }, "1"},
        {"balance many", [] { return tf::Number(2147483647); }, "2147483647"},
        {"a crystal count", [] { return tf::Number(12); }, "12"},
        {"level title", [] { return tf::LevelTitle("7"); }, "Level 7"},
        {"level title keeps the name's digits", [] { return tf::LevelTitle("07"); }, "Level 07"},

        // the revive countdown
        {"0 seconds", [] { return Caption(0); }, "0 seconds left"},
        {"1 second", [] { return Caption(1); }, "1 second left"},
        {"2 seconds", [] { return Caption(2); }, "2 seconds left"},
        {"5 seconds", [] { return Caption(5); }, "5 seconds left"},

        // plain counts
        {"count 0", [] { return tf::Count(0, "star", "stars"); }, "0 stars"},
        {"count 1", [] { return tf::Count(1, "star", "stars"); }, "1 star"},
        {"count 2", [] { return tf::Count(2, "star", "stars"); }, "2 stars"},
        {"count -1 is not singular", [] { return tf::Count(-1, "star", "stars"); }, "-1 stars"},

        // prices
        {"free", [] { return tf::Price(0); }, "Free"},
        {"price 1", [] { return tf::Price(1); }, "1 star"},
        {"price 5", [] { return tf::Price(5); }, "5 stars"},

        // the shop's item states (price 5)
        {"worn", [] { return Shop(true, true, 0); }, "Worn"},
        {"worn, rich", [] { return Shop(true, true, 99); }, "Worn"},
        {"owned, not worn", [] { return Shop(true, false, 0); }, "Wear"},
        {"affordable at exactly the price", [] { return Shop(false, false, 5); }, "5"},
        {"affordable", [] { return Shop(false, false, 12); }, "5"},
        {"4 stars", [] { return Shop(false, false, 4); }, "5 greyed"},
        {"0 stars", [] { return Shop(false, false, 0); }, "5 greyed"},
        {"a negative balance", [] { return Shop(false, false, -7); }, "5 greyed"},

        // battle goals and counts
        {"boss goal", [] { return tf::BossGoal(); }, "Defeat the boss"},
        {"1 wave", [] { return tf::WavesGoal(1); }, "Survive 1 wave"},
        {"2 waves", [] { return tf::WavesGoal(2); }, "Survive 2 waves"},
        {"3 waves", [] { return tf::WavesGoal(3); }, "Survive 3 waves"},
        {"wave 1 of 3", [] { return tf::Wave(1, 3); }, "Wave 1 of 3"},
        {"wave 3 of 3", [] { return tf::Wave(3, 3); }, "Wave 3 of 3"},
        {"0 minions", [] { return tf::MinionsLeft(0); }, "0 minions left"},
        {"1 minion", [] { return tf::MinionsLeft(1); }, "1 minion left"},
        {"2 minions", [] { return tf::MinionsLeft(2); }, "2 minions left"},
        {"overshot minions read 0", [] { return tf::MinionsLeft(-2); }, "0 minions left"},
        {"boss health", [] { return tf::BossHealth(7, 10); }, "Boss 7/10"},
        {"boss at 0", [] { return tf::BossHealth(0, 10); }, "Boss 0/10"},
        {"boss overkilled reads 0", [] { return tf::BossHealth(-3, 10); }, "Boss 0/10"},
    };
    for (const Row& r : rows) EXPECT_EQ(r.text(), r.expected) << r.what;
}

TEST(TextForms, ItemStatesFollowOwnershipThenBalance) {
    using S = tf::ItemState;
    struct Case {
        bool owned, worn;
        int32_t balance;
        S state;
    } cases[] = {
        {true, true, 0, S::Worn},       {true, false, 0, S::Owned},     {false, false, 5, S::Affordable},
        {false, false, 4, S::Unaffordable}, {false, true, 0, S::Unaffordable},  // worn without owning is a damaged save
    };
    for (const Case& c : cases)
        EXPECT_EQ(tf::ShopItemState(c.owned, c.worn, c.balance, 5), c.state) << c.owned << c.worn << c.balance;
}
