/*
 * Reads an authored battle scene and appends a sentence to `problems` for each broken rule it
 * meets, without changing the scene. CheckBattleScene begins with what both kinds of battle need,
 * then follows the controller's isSoloEnemy into the boss or the minion rules. A broken rule
 * usually lets the checks go on, so one run can report several; a wrong number of controllers,
 * bosses or spawners ends them early.
 */
#include "game/battle/battle_scene_checks.h"

#include "engine/scene/entity.h"
#include "engine/scene/scene.h"
#include "game/battle/battle_goal.h"
#include "game/battle/boss_attacks.h"
#include "game/battle/enemy_boss.h"
#include "game/battle/enemy_spawn_count.h"
#include "game/battle/game_controller_battle.h"
#include "game/battle/player_battle.h"
#include "game/battle/player_battle_movement.h"
#include "game/battle/small_enemy_controler.h"

namespace game {

namespace {

// Applies the same rules to the three sets, listed in the order FireGroundAttack raises them.
// `Set` refers to the boss's own lists, so it must not outlive `boss`.
void CheckFireWalls(const BossAttacks& boss, std::vector<std::string>& problems) {
    struct Set {
        const char* name;
        const std::vector<engine::EntityRef>& segments;
        const std::vector<engine::EntityRef>& effects;
    };
    const Set sets[3] = {
        {"set 1", boss.groundFireWallsColliders, boss.groundFireWallEffect},
        {"set 2", boss.groundFireWalls02Colliders, boss.groundFireWall02Effect},
        {"set 3", boss.groundFireWalls03Colliders, boss.groundFireWall03Effect},
    };
    for (const Set& s : sets) {
        const std::string where = std::string("BossAttacks fire-wall ") + s.name;
        // FireGroundAttack copes with a shorter set by drawing among what it has, but the rule
        // asks for the full range: 6 segments are reported, 7 pass.
        if (s.segments.size() < size_t(BossAttacks::kGapRange))
            problems.push_back(where + " has " + std::to_string(s.segments.size()) +
                               " segments; the two gaps are drawn among 7, so it needs at least 7");
        // Effects are paired with segments by index, so with 7 segments and 5 effects the last two
        // would rise without one. Extra effects pass.
        if (s.effects.size() < s.segments.size())
            problems.push_back(where + " has fewer effects (" + std::to_string(s.effects.size()) + ") than segments (" +
                               std::to_string(s.segments.size()) + ")");
        // Unset references are passed over; only a segment that exists can carry the wrong tag.
        for (const engine::EntityRef& seg : s.segments)
            if (const engine::Entity* e = seg.Get(); e && !e->CompareTag("Spikes"))
                problems.push_back(where + ": segment \"" + e->UniqueName() + "\" is not tagged \"Spikes\"");
    }
}

}  // namespace

void CheckBattleScene(const engine::Scene& scene, std::vector<std::string>& problems) {
    const auto controllers = scene.ComponentsOf<GameControllerBattle>();
    if (controllers.size() != 1) {
        problems.push_back("a battle needs exactly one GameControllerBattle; found " +
                           std::to_string(controllers.size()));
        return;
    }
    // The count above guarantees this element, and the choice between boss and minion rules rests
    // on it.
    const GameControllerBattle& gc = *controllers[0];
    gc.AuthorProblems(problems);

    const auto heroes = scene.ComponentsOf<PlayerBattleMovement>();
    if (heroes.size() != 1) problems.push_back("a battle needs exactly one PlayerBattleMovement (the hero)");
    // Runs for each hero found, so a scene with two gets the count problem and each hero's own.
    for (const PlayerBattleMovement* hero : heroes) {
        if (!hero->GetEntity().CompareTag("Player")) problems.push_back("the battle hero is not tagged \"Player\"");
        if (hero->hpObjects.size() != 3) problems.push_back("PlayerBattleMovement.hpObjects needs three icons");
    }
    for (const PlayerBattle* casting : scene.ComponentsOf<const PlayerBattle>())
        if (casting->spellImages.size() != PlayerBattle::kSpellCount)
            problems.push_back("PlayerBattle.spellImages needs eight icons, one per spell");

    // The player is told the goal and kept counting against the right enemy.
    const auto goals = scene.ComponentsOf<BattleGoal>();
    if (goals.size() != 1) problems.push_back("a battle needs exactly one BattleGoal (the goal and its HUD count)");
    for (const BattleGoal* goal : goals) {
        goal->AuthorProblems(problems);
        // BattleGoal picks its HUD by whether it names a boss, so this must agree with
        // isSoloEnemy; otherwise a minion battle would show the boss's health.
        if (gc.isSoloEnemy != (goal->boss.Get() != nullptr))
            problems.push_back(gc.isSoloEnemy ? "BattleGoal of a boss battle does not name the boss"
                                              : "BattleGoal of a minion battle names a boss");
    }

    if (gc.isSoloEnemy) {
        const auto bosses = scene.ComponentsOf<BossAttacks>();
        if (bosses.size() != 1) {
            problems.push_back("a boss battle needs exactly one BossAttacks");
            return;
        }
        const BossAttacks& boss = *bosses[0];
        CheckFireWalls(boss, problems);
        // FireSpell hands over both lists with one shared index, so the second must reach at least
        // as far as the first.
        if (boss.spellRbCastAttack.size() < boss.spellCastAttack.size())
            problems.push_back("BossAttacks.spellRbCastAttack is shorter than spellCastAttack");
        return;
    }

    std::vector<engine::Entity*> spawners;
    scene.FindAllWithTag("SpawnController", spawners);
    // The size is tested first, so the first element is read only when it exists.
    if (spawners.size() != 1 || !spawners[0]->Get<EnemySpawnCount>()) {
        problems.push_back("a minion battle needs exactly one entity tagged \"SpawnController\" with an EnemySpawnCount");
        return;
    }
    const auto minions = scene.ComponentsOf<SmallEnemyControler>();
    if (minions.size() != size_t(EnemySpawnCount::kFirstWave))
        problems.push_back("the first wave in the scene is " + std::to_string(minions.size()) +
                           " minions; the spawner counts three");
    for (const SmallEnemyControler* m : minions) {
        const std::string who = "minion \"" + m->GetEntity().UniqueName() + "\"";
        // A minion in the middle of its lane has half the width on either side: a lane of 8 leaves
        // exactly 4 and is reported, one of 9 leaves 4.5 and passes.
        if (m->xMax - m->xMin <= 2.0f * SmallEnemyControler::kMinTargetDistance)
            problems.push_back(who + ": xMax - xMin must exceed 8 so a walking target 4 units away exists");
        if (m->spellRbCastAttack.size() < m->spellCastAttack.size())
            problems.push_back(who + ": spellRbCastAttack is shorter than spellCastAttack");
    }
}

}  // namespace game
