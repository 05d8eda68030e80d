/*
 * Makes the battle's component types known to the engine's registry and hangs the battle scene
 * check on the validator. The two functions share no state and can be called independently.
 */
#include "game/battle/battle_registration.h"

#include "engine/assets/assets.h"
#include "engine/scene/schema.h"
#include "game/battle/battle_goal.h"
#include "game/battle/battle_scene_checks.h"
#include "game/battle/boss_attacks.h"
#include "game/battle/boss_movement.h"
#include "game/battle/enemy_boss.h"
#include "game/battle/enemy_projectile.h"
#include "game/battle/enemy_spawn_count.h"
#include "game/battle/game_controller_battle.h"
#include "game/battle/game_over_battle_script.h"
#include "game/battle/ground_attack.h"
#include "game/battle/platform_spells_attack.h"
#include "game/battle/player_battle.h"
#include "game/battle/player_battle_animation.h"
#include "game/battle/player_battle_movement.h"
#include "game/battle/player_projectile.h"
#include "game/battle/small_enemy_controler.h"
#include "game/battle/small_projectile_enemy.h"
#include "game/battle/world_fill_bar.h"

namespace game {

// A new battle component needs its own line here and its include above. BattleEnemy has no line
// because it is abstract; the boss and minion classes built on it are registered instead.
void RegisterBattleComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameControllerBattle>();
    registry.Register<GameOverBattleScript>();
    registry.Register<PlayerBattleMovement>();
    registry.Register<PlayerBattle>();
    registry.Register<PlayerProjectile>();
    registry.Register<PlatformSpellsAttack>();
    registry.Register<PlayerBattleAnimation>();
    registry.Register<EnemyBoss>();
    registry.Register<BossAttacks>();
    registry.Register<BossMovement>();
    registry.Register<GroundAttack>();
    registry.Register<EnemyProjectile>();
    registry.Register<EnemySpawnCount>();
    registry.Register<SmallEnemyControler>();
    registry.Register<SmallProjectileEnemy>();
    registry.Register<WorldFillBar>();
    registry.Register<BattleGoal>();
}

void RegisterBattleSceneChecks(engine::SceneChecks& checks) {
    // The lambda keeps nothing and only forwards: CheckBattleScene appends its findings to the
    // list the validator passes in, leaving what is already there.
    checks.Add("Battle-", [](const engine::Scene& scene, std::vector<std::string>& problems) {
        CheckBattleScene(scene, problems);
    });
}

}  // namespace game
