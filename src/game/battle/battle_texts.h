// The words a battle shows its player: its goal as it starts and the counts
// its HUD keeps. Every form is a pure function of the numbers, so a table
// test can go through 0, 1, 2 and many, and a trace shows the same words.
#pragma once
#include <cstdint>
#include <string>

namespace game::battle_texts {

// "Defeat the boss"
std::string BossGoal();
// "Survive 1 wave", "Survive 3 waves"
std::string WavesGoal(int32_t waves);
// "Boss 7/10": the hit points left (never below 0) of the starting ones.
std::string BossHealth(int32_t left, int32_t of);
// "Wave 2 of 3"
std::string Wave(int32_t wave, int32_t of);
// "1 minion left", "0 minions left", "6 minions left" (never below 0)
std::string MinionsLeft(int32_t left);

}  // namespace game::battle_texts
