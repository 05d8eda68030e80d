/*
 * Upgrades an old save in one pass. OnCreate() decides whether there is work; the level walk then
 * sends each rating through SetStars() into totalStarsAmount, and the balance is written from that
 * sum only after the walk.
 */
#include "game/core/start_script.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/platform/debug_log.h"
#include "engine/scene/runtime.h"
#include "engine/store/store.h"
#include "game/core/progress_keys.h"
#include "game/core/star_rating.h"
#include "game/core/tags.h"

namespace game {

void StartScript::OnCreate() {
    auto& store = Service<engine::KeyValueStore>();
    std::string safe = store.GetText(keys::kSafe);
    if (store.GetInt(keys::kHasCheckUpdate) != 0) return;
    // An empty save or one still on level 1 skips the walk and the bonus, and is simply marked as
    // done.
    if (!safe.empty() && safe != scenes::Level(1)) {
        // Returning before the mark is set means an abandoned upgrade is tried again the next time
        // the component is created.
        if (!CheckIfPlayerPlayedBefore()) return;
    }
    store.SetInt(keys::kHasCheckUpdate, 1);
}

bool StartScript::CheckIfPlayerPlayedBefore() {
    auto& store = Service<engine::KeyValueStore>();
    std::string safe = store.GetText(keys::kSafe);
    std::optional<int32_t> last = keys::LevelNumber(safe);
    if (!last) return false;
    if (*last > kHighestLevelNumber) {
        Log().Write("StartScript: \"Safe\" = \"" + safe + "\" is beyond level " +
                    std::to_string(kHighestLevelNumber) + "; the save is left as it is");
        return false;
    }
    // With *last at 4 this unlocks levels 2, 3 and 4.
    for (int32_t n = 2; n <= *last; ++n) SetUnlockMode(n);
    SetTotalStarsPlayer();
    return true;
}

void StartScript::SetUnlockMode(int32_t levelNumberToUnlock) {
    Service<engine::KeyValueStore>().SetInt(keys::Unlock(levelNumberToUnlock), 1);
    SetStars(levelNumberToUnlock);
}

namespace {
// Ratings are 0 to 3; a store holding anything wilder must not overflow the sum.
int32_t SaturatingAdd(int32_t a, int32_t b) {
    int64_t sum = int64_t(a) + int64_t(b);
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
}  // namespace

void StartScript::SetStars(int32_t levelNumberToStar) {
    totalStarsAmount = SaturatingAdd(totalStarsAmount, ReadStarCount(Service<engine::KeyValueStore>(), keys::Stars(levelNumberToStar), Log()));
}

void StartScript::SetTotalStarsPlayer() {
    totalStarsAmount = SaturatingAdd(totalStarsAmount, 5);
    // Replaces the stored balance instead of adding to it: ratings of 3, 2 and 1 store 6 + 5 = 11.
    Service<engine::KeyValueStore>().SetInt(keys::kTotalStars, totalStarsAmount);
}

}  // namespace game
