/*
 * Passes the fire wall's clip events on: one tells the boss that its ground attack may end, the
 * other deactivates this entity. They are independent, so hiding the set does not release the
 * boss.
 */
#include "game/battle/ground_attack.h"

#include "engine/scene/entity.h"
#include "game/battle/boss_attacks.h"

namespace game {

void GroundAttack::Describe(engine::Schema<GroundAttack>& s) {
    s.Field("bossAttacks", &GroundAttack::bossAttacks);
    s.Op("SetAttackingToFalseFire", &GroundAttack::SetAttackingToFalseFire);
    s.Op("HideFireWall", &GroundAttack::HideFireWall);
}

void GroundAttack::SetAttackingToFalseFire() {
    if (BossAttacks* boss = bossAttacks.Get()) boss->SetBasiGroundAttackToFalse();
}

void GroundAttack::HideFireWall() { GetEntity().SetActive(false); }

}  // namespace game
