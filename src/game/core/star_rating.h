// The star rating of a finished level and the star progress bar's markers,
// as pure functions of the crystals collected (c) and counted at the start (t).
//
// Rating, first row that holds (q = (t / 4) * 3, integer division first, so
// t = 10 gives q = 6 and t = 7 gives q = 3):
//   c >= t          3 stars, picture 0, all three pairs shown
//   q <= c < t      2 stars, picture 1, left and right pairs
//   1 <= c < q      1 star,  picture 2, middle pair
//   otherwise       0 stars, picture 3, none
// A crystal that was not counted at the start (c > t) still counts: more than
// all is all.
//
// Markers (h = t / 2): all three once c >= t; two from h; one from 1; else
// none. The second marker turns yellow at half of the crystals while two stars
// need three quarters: the two thresholds are separate on purpose.
#pragma once
#include <cstdint>
#include <string_view>

namespace engine {
class DebugLog;
class KeyValueStore;
}  // namespace engine

namespace game {

struct StarRating {
    int32_t stars = 0;
    // Index into the win panel's star pictures: 0 three stars ... 3 none.
    int32_t picture = 3;
    // Which star pairs (star and its effect) of the win panel are shown.
    bool left = false, middle = false, right = false;
};

StarRating RateLevel(int32_t crystals, int32_t total);

// How many of the three star progress markers show a star reached: 0 to 3.
int32_t ReachedStarMarkers(int32_t crystals, int32_t total);

// The star balance after a win pays `stars` (0 or more): a damaged store
// holding a balance near the limit stays at the limit rather than wrapping
// round to a debt.
int32_t AddStars(int32_t balance, int32_t stars);

// A star count as the store holds it (the balance "TotalStars", a level's
// "Nstar"). The game never writes one below 0: a damaged or edited save that
// holds one counts as 0, and the log names the key and what it held.
int32_t ReadStarCount(const engine::KeyValueStore& store, std::string_view key, const engine::DebugLog& log);

}  // namespace game
