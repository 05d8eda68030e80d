// EnemyMovementProjectile: the shooter, a StandingEnemy that watches 7 units
// around it and plays its "B_Attack" animation. It fires nothing itself: the
// animation's event calls EnemyShot, which throws the shot.
#pragma once

#include "engine/scene/schema.h"
#include "game/enemies/standing_enemy.h"

namespace game {

class EnemyMovementProjectile : public StandingEnemy {
public:
    EnemyMovementProjectile() : StandingEnemy(7.0f, "B_Attack") {}

    static constexpr std::string_view kTypeName = "EnemyMovementProjectile";
    static void Describe(engine::Schema<EnemyMovementProjectile>& s) {
        s.Field("enemyAnimtor", static_cast<engine::ComponentRef<engine::Animator> EnemyMovementProjectile::*>(
                                    &EnemyMovementProjectile::enemyAnimtor)).Required("the shooter's state machine");
    }
};

}  // namespace game
