/*
 * Turns crystal counts into stars and keeps star sums and stored counts in range, with no state of
 * its own.
 */
#include "game/core/star_rating.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/platform/debug_log.h"
#include "engine/store/store.h"

namespace game {

StarRating RateLevel(int32_t c, int32_t t) {
    const int32_t q = (t / 4) * 3;
    StarRating r;
    if (c >= t)
        r.stars = 3;
    else if (c >= q)
        r.stars = 2;
    else if (c >= 1)
        r.stars = 1;
    r.picture = 3 - r.stars;
    r.left = r.right = r.stars >= 2;
    r.middle = r.stars == 3 || r.stars == 1;
    return r;
}

int32_t ReachedStarMarkers(int32_t c, int32_t t) {
    // For t = 10 this is 5, so 5 crystals light two markers while RateLevel() still gives one
    // star, its own threshold being 6.
    const int32_t h = t / 2;
    if (c >= t) return 3;
    if (c >= h) return 2;
    if (c >= 1) return 1;
    return 0;
}

int32_t AddStars(int32_t balance, int32_t stars) {
    // Added in 64 bits, as a 32-bit sum could overflow before the limit is applied: 2147483646 + 3
    // gives 2147483647.
    const int64_t sum = int64_t(balance) + int64_t(stars);
    return static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

int32_t ReadStarCount(const engine::KeyValueStore& store, std::string_view key, const engine::DebugLog& log) {
    const int32_t count = store.GetInt(key);
    if (count >= 0) return count;
    log.Write("store: \"" + std::string(key) + "\" holds " + std::to_string(count) +
              " stars, which no play gives; it counts as 0");
    return 0;
}

}  // namespace game
