// SmallEnemyControler: one minion, a BattleEnemy of 2 hit points. It walks
// back and forth along its lane to targets at least 4 units away, casts a
// spell along its facing every 3 to 4 s (shielded until that spell touches
// something), and 1.25 s after its death reports to the spawner and leaves
// the scene.
#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/rigid_body.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"
#include "engine/ui/image.h"
#include "game/battle/battle_enemy.h"

namespace game {

class EnemySpawnCount;

class SmallEnemyControler : public BattleEnemy {
public:
    static constexpr float kMinTargetDistance = 4.0f;
    static constexpr float kArrived = 0.001f;
    static constexpr float kMinCastWait = 3.0f;
    static constexpr float kMaxCastWait = 4.0f;
    static constexpr float kRemoveDelay = 1.25f;
    static constexpr float kEffectHeight = 4.0f;
    static constexpr float kThunderEffectHeight = 3.0f;
    // Draws of a walking target before the farther end of the range is taken.
    static constexpr int kMaxTargetDraws = 64;

    // --- author fields
    float speed = 1.5f;
    float xMin = -6.0f, xMax = 6.0f;
    engine::EntityRef firePos;
    std::vector<engine::EntityRef> spellCastAttack;
    std::vector<engine::ComponentRef<engine::RigidBody>> spellRbCastAttack;
    float projectileSpeed = 7.0f;
    engine::EntityRef gameOverEffect;
    engine::EntityRef shieldObject;
    engine::ComponentRef<engine::AudioSource> spellCastAudio;

    // --- state
    bool isSmallAttacking = false;
    engine::ComponentRef<EnemySpawnCount> enemySpawnCountScript;
    glm::vec3 moveToVector{0.0f};
    int32_t currentSpellCastAttack = 0;

    SmallEnemyControler() : BattleEnemy(2) {}
    static constexpr std::string_view kTypeName = "SmallEnemyControler";
    static void Describe(engine::Schema<SmallEnemyControler>& s);

    void OnCreate() override;
    void Update() override;
    void OnRemove() override;

    glm::vec3 SetTargetPosition();
    static float DeltaDistance(float xPos, float randomPos);
    void MoveToTranslate();
    engine::Routine AttackRoutine();
    void AttackEnemy();
    void FireSpell();
    void StopIsAttacking();
    engine::Routine DestroyObject();

protected:
    // While casting.
    bool Shielded() const override { return isSmallAttacking; }
    const GameControllerBattle* Controller() const override;
    // The death animation and effect; 1.25 s on, gone.
    void Fall() override;
    // Under the minion, at the height of the spell's kind.
    bool HitEffectPlace(int32_t spellNumber, glm::vec3& at) const override;

private:
    // Each of the minion's spells and its explosion.
    template <class F>
    void ForEachSpellEntity(F&& f);
};

}  // namespace game
