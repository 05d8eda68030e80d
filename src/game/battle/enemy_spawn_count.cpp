#include "game/battle/enemy_spawn_count.h"

#include "engine/platform/debug_log.h"
#include "engine/platform/random.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "game/battle/game_controller_battle.h"
#include "game/core/effect_pool.h"

namespace game {

void EnemySpawnCount::Describe(engine::Schema<EnemySpawnCount>& s) {
    s.Field("respawnNewEnemiesTimesAmount", &EnemySpawnCount::respawnNewEnemiesTimesAmount);
    s.Field("gameControllerBattle", &EnemySpawnCount::gameControllerBattle);
    s.Field("goalDefeatedEnemies", &EnemySpawnCount::goalDefeatedEnemies).AtLeast(1, "the minions to defeat for a win");
    s.Field("xMin", &EnemySpawnCount::xMin);
    s.Field("xMax", &EnemySpawnCount::xMax);
    s.Field("zPos01", &EnemySpawnCount::zPos01);
    s.Field("zPos02", &EnemySpawnCount::zPos02);
    s.Field("zPos03", &EnemySpawnCount::zPos03);
    s.Field("enemyObject", &EnemySpawnCount::enemyObject).Required("the minion template");
    s.Field("spawnVFX", &EnemySpawnCount::spawnVFX).Required("a pool of spawn effects");
    s.Op("ChangeSpanwNumber", &EnemySpawnCount::ChangeSpanwNumber);
    s.Op("SpawnNewEnemies", &EnemySpawnCount::SpawnNewEnemies);
}

void EnemySpawnCount::OnCreate() {
    WarmUp(spawnVFX);
    if (goalDefeatedEnemies < 1) {
        // A goal of nothing would be won by the first defeat, or read as no
        // goal at all; the battle needs at least one.
        Log().Write("EnemySpawnCount: goalDefeatedEnemies is " + std::to_string(goalDefeatedEnemies) +
                    "; the goal is 1");
        goalDefeatedEnemies = 1;
    }
}

void EnemySpawnCount::ChangeSpanwNumber() {
    currentEnemiesInPlay -= 1;
    totalDefeatedEnemies += 1;
    if (totalDefeatedEnemies >= goalDefeatedEnemies) {
        // Minions still in the arena may fall after the win; the battle is
        // won, and paid, once.
        if (won_) return;
        GameControllerBattle* gc = gameControllerBattle.Get();
        // The hero is down: the death came first and stands; a later defeat
        // after the revive reports the goal again.
        if (gc != nullptr && gc->HeroDown()) return;
        won_ = true;
        if (gc != nullptr) {
            gc->isWinner = true;
            gc->GameOver();
        }
        return;
    }
    if (currentEnemiesInPlay <= 0) {
        wave_ += 1;
        SpawnNewEnemies();
        currentEnemiesInPlay = respawnNewEnemiesTimesAmount;
    }
}

int32_t EnemySpawnCount::WaveCount() const {
    const int64_t later = int64_t(goalDefeatedEnemies) - kFirstWave;
    // Without later waves only the first is ever fought.
    if (later <= 0 || respawnNewEnemiesTimesAmount <= 0) return 1;
    return static_cast<int32_t>(1 + (later + respawnNewEnemiesTimesAmount - 1) / respawnNewEnemiesTimesAmount);
}

void EnemySpawnCount::MinionFell() {
    fallen_ += 1;
    if (fallen_ < goalDefeatedEnemies) return;
    GameControllerBattle* gc = gameControllerBattle.Get();
    // A killing hit while the hero is down does not win; its report tries again.
    if (gc != nullptr && !gc->HeroDown()) gc->isWinner = true;
}

void EnemySpawnCount::SpawnNewEnemies() {
    const float lanes[3] = {zPos01, zPos02, zPos03};
    // LaneOf is one-based, hence the minus one. A wave of five uses lanes 1, 2, 3, 3, 3.
    for (int32_t i = 0; i < respawnNewEnemiesTimesAmount; ++i)
        StartRoutine(SpawnRoutineWait(NewSpawnPos(lanes[LaneOf(i) - 1])));
}

glm::vec3 EnemySpawnCount::NewSpawnPos(float zPosOfSpawn) {
    return glm::vec3(Rng().Range(xMin, xMax), kSpawnHeight, zPosOfSpawn);
}

engine::Routine EnemySpawnCount::SpawnRoutineWait(glm::vec3 vfxPos) {
    UseEffectAt(spawnVFX, currentSpawnVFXNumber, vfxPos);
    co_await engine::Wait{kSpawnDelay};
    if (const engine::Template* t = enemyObject.Get())
        GetScene().Clone(*t, vfxPos);
    else
        Log().Write("EnemySpawnCount: a spawn came with no minion template to clone; no minion spawned");
}

}  // namespace game
