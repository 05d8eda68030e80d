/*
 * Builds the battle's goal and HUD phrases from plain numbers, with Count taking the singular for
 * exactly 1, so 0 and 2 both get the plural.
 */
#include "game/battle/battle_texts.h"

#include <algorithm>

namespace game::battle_texts {

namespace {
std::string Count(int32_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}
}  // namespace

std::string BossGoal() { return "Defeat the boss"; }

std::string WavesGoal(int32_t waves) { return "Survive " + Count(waves, "wave", "waves"); }

std::string BossHealth(int32_t left, int32_t of) {
    return "Boss " + std::to_string(std::max(left, 0)) + "/" + std::to_string(of);
}

std::string Wave(int32_t wave, int32_t of) { return "Wave " + std::to_string(wave) + " of " + std::to_string(of); }

// Clamped before Count chooses the word, so -1 reads "0 minions left".
std::string MinionsLeft(int32_t left) { return Count(std::max(left, 0), "minion left", "minions left"); }

}  // namespace game::battle_texts
