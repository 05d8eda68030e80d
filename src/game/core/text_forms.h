// The words the game shows that depend on a number or a state: counts, prices,
// titles, the shop's item states and a battle's goal and counts. Every form is
// a pure function of its numbers, built here and nowhere else, so one table
// test goes through 0, 1, 2 and many and a trace shows the same words.
//
// Counts never read below 0 on the screen: a damaged or overshooting count
// shows 0, not "-1 minions left".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace game::text_forms {

// A count with its noun in the form for one or for any other count:
// Count(1, "star", "stars") is "1 star", Count(0, ...) "0 stars".
std::string Count(int64_t n, std::string_view one, std::string_view many);

// A bare number as the game writes it on a badge or a counter: balances,
// crystals collected, a level button's number. "0", "7", "-3" (a balance
// label shows what the store holds once read).
std::string Number(int64_t n);

// "Level 7": the level's title on its HUD, from the number's own text in the
// scene name ("Level-07" keeps "07").
std::string LevelTitle(std::string_view numberText);

// --- the shop

// A shop item's state for the player: the item in use, owned but not in use,
// for sale at a price the balance covers, or for sale above the balance.
enum class ItemState { Worn, Owned, Affordable, Unaffordable };

// Red is always owned; a spell that is owned is always in use (every bought
// spell is there in battles), so it is worn.
ItemState ShopItemState(bool owned, bool worn, int32_t balance, int32_t price);

// What the item's button says: "Worn" (no action), "Wear" (puts it on), or
// the price digits beside the star picture ("5").
std::string ItemAction(ItemState state, int32_t price);

// The price line under an item's name: "Free", "1 star", "5 stars".
std::string Price(int32_t stars);

// --- battles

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

}  // namespace game::text_forms
