/*
 * Runs a platform along a single world axis: creation records the start, each physics step moves
 * it on.
 */
#include "game/hazards/obstacle_movement_script.h"

namespace game {

void ObstacleMovementScript::Describe(engine::Schema<ObstacleMovementScript>& s) { DescribeStroke(s); }

void ObstacleMovementScript::OnCreate() { TakeStart(); }

void ObstacleMovementScript::FixedUpdate() { FollowStroke(); }

void ObstacleMovementScript::AuthorProblems(const std::string& who, std::vector<std::string>& problems) const {
    // Without an axis it stands still by design, so zero distance or speed is reported only when
    // one is chosen.
    if (!HasAxis()) return;
    if (maxDistance == 0.0f || speed == 0.0f)
        problems.push_back(who + ": ObstacleMovementScript moves along an axis but its " +
                           (maxDistance == 0.0f ? "maxDistance" : "speed") + " is 0, so it never moves");
}

}  // namespace game
