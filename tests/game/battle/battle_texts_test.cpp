// The battle's words in every form a count can take: 0, 1, 2 and many, and
// counts gone below zero (a boss hit past its last point).
#include <gtest/gtest.h>

#include "game/battle/battle_texts.h"

namespace {

using namespace game::battle_texts;

TEST(BattleTexts, EveryForm) {
    struct Case {
        std::string got, want;
    } cases[] = {
        {BossGoal(), "Defeat the boss"},
        {WavesGoal(1), "Survive 1 wave"},
        {WavesGoal(2), "Survive 2 waves"},
        {WavesGoal(3), "Survive 3 waves"},
        {BossHealth(10, 10), "Boss 10/10"},
        {BossHealth(1, 15), "Boss 1/15"},
        {BossHealth(0, 20), "Boss 0/20"},
        {BossHealth(-2, 20), "Boss 0/20"},
        {Wave(1, 1), "Wave 1 of 1"},
        {Wave(2, 3), "Wave 2 of 3"},
        {MinionsLeft(0), "0 minions left"},
        {MinionsLeft(1), "1 minion left"},
        {MinionsLeft(2), "2 minions left"},
        {MinionsLeft(12), "12 minions left"},
        {MinionsLeft(-1), "0 minions left"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace
