/*
 * Walks a patroller along its stroke and turns it to face its motion along x. Each fixed step
 * moves the entity first, then compares its new x with the x of the step before; the other order
 * would turn it one step late. The hero's touch ends it through the shared DefeatEnemy.
 */
#include "game/enemies/flat_enemy_movement.h"

#include "game/core/tags.h"
#include "engine/scene/entity.h"
#include "game/enemies/enemy_controller.h"

namespace game {

void FlatEnemyMovement::Describe(engine::Schema<FlatEnemyMovement>& s) {
    DescribeStroke(s);
    s.Field("explosionEffect", &FlatEnemyMovement::explosionEffect).Required("cloned at the defeat");
    s.Field("destroyAudio", &FlatEnemyMovement::destroyAudio).Required("the defeat sound");
    s.Field("enemyAnimtor", &FlatEnemyMovement::enemyAnimtor).Required("the patroller's state machine");
}

void FlatEnemyMovement::OnCreate() {
    TakeStart();
    if (engine::Animator* a = enemyAnimtor.Get()) a->SetBool("Walk Forward", true);
    // Both start equal, so the first comparison measures the first step and not a jump from 0.
    prevWalkPos = currentWalkPos = startX;
}

void FlatEnemyMovement::FixedUpdate() {
    FollowStroke();
    CheckForRotation();
}

void FlatEnemyMovement::CheckForRotation() {
    engine::Entity& self = GetEntity();
    currentWalkPos = self.Position().x;
    // Equal counts as right, so a patroller that moves only along y or z keeps rightVector. A step
    // from x 2.0 to 1.9 picks leftVector.
    self.SetEulerAngles(currentWalkPos >= prevWalkPos ? rightVector : leftVector);
    prevWalkPos = currentWalkPos;
}

void FlatEnemyMovement::OnTriggerEnter(engine::Entity& other) {
    if (!other.CompareTag(tags::kPlayer)) return;
    DefeatEnemy(*this, other, explosionEffect, destroyAudio);
}

void FlatEnemyMovement::AuthorProblems(const std::string& who, std::vector<std::string>& problems) const {
    if (!HasAxis()) {
        // Without an axis, only a patrol with both values set is reported: distance 3 at speed 0
        // passes.
        if (maxDistance != 0.0f && speed != 0.0f)
            problems.push_back(who + ": FlatEnemyMovement has a patrol of " + std::to_string(maxDistance) +
                               " at speed " + std::to_string(speed) + " but no axis (moveX, moveY or moveZ); it stands");
        return;
    }
    if (maxDistance == 0.0f || speed == 0.0f)
        problems.push_back(who + ": FlatEnemyMovement patrols an axis but its " +
                           (maxDistance == 0.0f ? "maxDistance" : "speed") + " is 0, so it never walks");
}

}  // namespace game
