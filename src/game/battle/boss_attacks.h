// BossAttacks: the boss's attack loop and its three attacks. Every 4 to 5 s,
// when no attack is running, it picks one (never the same twice in a row):
// the ground wave (a jump raises a fire wall with two gaps), the spin (a
// smash brings out a spinning hazard for 12 s, then it shrinks for 3 s) or
// the spell cast (a stab fires a projectile along the boss's facing). From
// half of its starting hit points on (integer division) every attack comes in
// its improved form: three walls, a 17 s spin, five stabs. The boss's clips
// call the operations below at their chosen frames; the shield shows while an
// attack runs, and the boss cannot be hurt then.
//
// An attack ends only by its own end: a fire wall's report ends a ground wave,
// a stab's end or a boss spell's contact ends a spell cast, the spin hazard
// going back in ends a spin. A report that belongs to another attack (a wall
// of an earlier wave still sweeping, a spell of an earlier cast landing while
// the spin hazard is out) ends nothing, so the next attack is chosen only
// once the last one is over.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/rigid_body.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"

namespace game {

class GameControllerBattle;
class EnemyBoss;

class BossAttacks : public engine::Component {
public:
    static constexpr float kMinWait = 4.0f;
    static constexpr float kMaxWait = 5.0f;
    static constexpr float kImprovedJumpWait = 1.5f;
    static constexpr float kSpinTime = 12.0f;
    static constexpr float kImprovedSpinTime = 17.0f;
    static constexpr float kShrinkTime = 3.0f;
    static constexpr int32_t kGapRange = 7;
    // A death clip that never reports would leave the battle without an end:
    // the win is reported this long after "Die" at the latest.
    static constexpr float kDeathReportDeadline = 6.0f;

    enum Attack : int32_t { kGroundWave = 0, kSpinning = 1, kSpellCast = 2 };

    // --- author fields
    engine::ComponentRef<engine::Animator> animator;
    engine::ComponentRef<GameControllerBattle> gameController;
    engine::ComponentRef<EnemyBoss> enemyBoss;
    engine::EntityRef shieldObject;
    std::vector<engine::EntityRef> groundSlamEffect, spinningEffect, spellCastEffect;
    engine::EntityRef gameOverEffect;
    engine::EntityRef groundParentObject, groundParent02Object, groundParent03Object;
    std::vector<engine::EntityRef> groundFireWallsColliders, groundFireWalls02Colliders, groundFireWalls03Colliders;
    std::vector<engine::EntityRef> groundFireWallEffect, groundFireWall02Effect, groundFireWall03Effect;
    engine::EntityRef improvedSpinningAttack;
    engine::ComponentRef<engine::Animator> spinAnimator;
    std::vector<engine::EntityRef> spellCastAttack;
    std::vector<engine::ComponentRef<engine::RigidBody>> spellRbCastAttack;
    engine::EntityRef firePos;
    float projectileSpeed = 10.0f;
    engine::ComponentRef<engine::AudioSource> groundStompAudio, fireStompAudio, spellCastAudio;

    // --- state
    int32_t startingHp = 0;
    bool isAttacking = false;
    bool improvedSpinningBool = false;
    int32_t currentGroundSlamEffect = 0, currentSpinningEffect = 0, currentSpellCastEffect = 0;
    int32_t currentGroundParentNumber = 0;
    int32_t currentSpellCastAttack = 0;
    int32_t currentAmountOfGroundAttacks = 0;
    int32_t currentAmountOfSpellCast = 0;
    bool isImprovedGroundAttack = false;
    bool isImprovedSpellCastAttack = false;
    int32_t previousAttackNumber = -1;

    static constexpr std::string_view kTypeName = "BossAttacks";
    static void Describe(engine::Schema<BossAttacks>& s);

    void OnCreate() override;
    void Update() override;

    engine::Routine WhichAttackLoop();
    void RevivedSoResartAttackLoop();

    void BasicGroundWaveAttack();
    void ImprovedGroundWaveAttack();
    engine::Routine WaitForNextGroundImproveAttack();
    void FireGroundAttack();
    void SetBasiGroundAttackToFalse();

    void BasicSpinningAttack();
    void ImprovedSpinningAttack();
    void SpinningAttack();
    engine::Routine DisalbeImprovedSpinningAttacks();
    void ScaleDownSpin();

    void BasicSpellCastAttack();
    void ImprovedSpellCastAttack();
    void FireSpell();
    void SetSpellCastAttackToFalse();

    void SetAttackToFalse() {
        isAttacking = false;
        running_ = -1;
    }
    // The attack under way (an Attack), or -1.
    int32_t RunningAttack() const { return running_; }
    void SpawnGroundSlamEffect();
    void SpawnSpinningEffect();
    void SpawnCastinEffect();
    void SetBoolImprovedGroundAttack() { isImprovedGroundAttack = true; }
    void SetBoolImprovedSpellCastAttack() { isImprovedSpellCastAttack = true; }

    void PlayGameOverAnimation();
    void PassGameOverToBossScript();

    // The form rule: improved once the boss is at half its start or below.
    static bool ImprovedAt(int32_t totalHp, int32_t startingHp) { return totalHp <= startingHp / 2; }
    // The last fire-wall set picked, and its two gaps (for tests and the autopilot).
    int32_t LastGap(int which) const { return lastGaps_[which & 1]; }

private:
    void ChooseAttack();
    engine::Routine ReportDeathAtTheLatest();
    // Ends the attack `which` if it is the one under way.
    void EndAttack(int32_t which);

    int32_t lastGaps_[2] = {-1, -1};
    bool deathReported_ = false;
    int32_t running_ = -1;
};

}  // namespace game
