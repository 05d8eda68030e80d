// EnemyBoss: the boss's hit points, a BattleEnemy shielded while it attacks.
// The killing hit marks the battle won and starts the death animation, whose
// end reports the win.
#pragma once
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"
#include "game/battle/battle_enemy.h"

namespace game {

class GameControllerBattle;
class BossAttacks;

class EnemyBoss : public BattleEnemy {
public:
    // --- author fields
    engine::ComponentRef<GameControllerBattle> gameController;
    engine::ComponentRef<BossAttacks> bossAttacks;

    EnemyBoss() : BattleEnemy(10) {}
    static constexpr std::string_view kTypeName = "EnemyBoss";
    static void Describe(engine::Schema<EnemyBoss>& s);

    void OnCreate() override;

protected:
    // Between attacks only.
    bool Shielded() const override;
    const GameControllerBattle* Controller() const override;
    // The win is reported; the death animation's end reports it to the player.
    void Fall() override;
    bool HitEffectPlace(int32_t, glm::vec3&) const override { return false; }
};

}  // namespace game
