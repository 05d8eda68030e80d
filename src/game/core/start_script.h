// StartScript: the one-time upgrade of saves from before the unlock and star
// keys existed. When its entity is created it unlocks every level up to the
// last one started, recomputes the star balance from their ratings, and marks
// the save as upgraded so it never runs again.
#pragma once
#include <cstdint>

#include "engine/scene/component.h"
#include "engine/scene/schema.h"

namespace game {

class StartScript : public engine::Component {
public:
    // Running sum of the per-level ratings during the upgrade (state).
    int32_t totalStarsAmount = 0;

    // No author fields; the upgrade steps are internal, not named operations.
    static constexpr std::string_view kTypeName = "StartScript";
    static void Describe(engine::Schema<StartScript>&) {}

    void OnCreate() override;

    // Unlocks levels 2 to N of the last level started ("Safe") and rewrites
    // the balance. False when "Safe" does not end in a level number: the
    // upgrade is abandoned for this run and nothing is written.
    bool CheckIfPlayerPlayedBefore();
    // Writes "Unlock" + n = 1, then adds that level's rating.
    void SetUnlockMode(int32_t levelNumberToUnlock);
    // Adds the rating of level n to totalStarsAmount.
    void SetStars(int32_t levelNumberToStar);
    // Writes "TotalStars" = the sum plus the 5-star bonus.
    void SetTotalStarsPlayer();

    // A "Safe" beyond this many levels cannot come from a real level scene;
    // walking up to it would write millions of keys, so it is abandoned too.
    static constexpr int32_t kHighestLevelNumber = 1000;
};

}  // namespace game
