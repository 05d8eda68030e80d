// EnemySpawnCount: the minion spawner, on the entity tagged "SpawnController".
// It counts the minions defeated; when the last of a wave has reported it
// sends the next wave (each minion 0.25 s after a spawn effect at a random
// point of its lane), and when the goal is reached the battle is won.
#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"
#include "engine/scene/template.h"

namespace game {

class GameControllerBattle;

class EnemySpawnCount : public engine::Component {
public:
    static constexpr float kSpawnHeight = 3.0f;
    static constexpr float kSpawnDelay = 0.25f;
    static constexpr int32_t kFirstWave = 3;

    // --- author fields
    int32_t respawnNewEnemiesTimesAmount = 3;
    engine::ComponentRef<GameControllerBattle> gameControllerBattle;
    int32_t goalDefeatedEnemies = 9;
    float xMin = -6.0f, xMax = 6.0f;
    float zPos01 = 8.0f, zPos02 = 11.0f, zPos03 = 14.0f;
    engine::TemplateRef enemyObject;
    std::vector<engine::EntityRef> spawnVFX;

    // --- state
    int32_t currentEnemiesInPlay = kFirstWave;
    int32_t totalDefeatedEnemies = 0;
    int32_t currentSpawnVFXNumber = 0;

    static constexpr std::string_view kTypeName = "EnemySpawnCount";
    static void Describe(engine::Schema<EnemySpawnCount>& s);

    void OnCreate() override;

    // A minion reports its defeat, 1.25 s after its death.
    void ChangeSpanwNumber();
    // A minion has just taken its killing hit: if that defeat reaches the
    // goal, the battle is won now (isWinner), ahead of the report.
    void MinionFell();
    void SpawnNewEnemies();
    glm::vec3 NewSpawnPos(float zPosOfSpawn);
    engine::Routine SpawnRoutineWait(glm::vec3 vfxPos);

    // The lane of the i-th minion of a wave: 1, 2, then 3 for every later one.
    static int32_t LaneOf(int32_t i) { return i < 2 ? i + 1 : 3; }
    bool GoalReached() const { return won_; }

    // For the HUD: the waves the goal takes (the first wave of kFirstWave,
    // then waves of respawnNewEnemiesTimesAmount until the goal is reached),
    // the wave in the arena now (1 at the start), and the defeats still
    // needed, counted at each killing hit.
    int32_t WaveCount() const;
    int32_t CurrentWave() const { return wave_; }
    int32_t MinionsLeft() const { return fallen_ < goalDefeatedEnemies ? goalDefeatedEnemies - fallen_ : 0; }

private:
    bool won_ = false;
    int32_t fallen_ = 0;
    int32_t wave_ = 1;
};

}  // namespace game
