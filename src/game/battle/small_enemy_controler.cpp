/*
 * Runs a minion as two independent strands: Update walks it frame by frame, while AttackRoutine
 * waits and casts. They meet in isGameOverEnemy, which stops both. AttackEnemy sets
 * isSmallAttacking, which Shielded reports, and the flag stays up until StopIsAttacking is called.
 * A death goes through Fall, which tells the spawner at once and leaves the second report and the
 * removal to DestroyObject; OnRemove then takes the detached spells along. The spawner found in
 * OnCreate is also the way to the battle controller.
 */
#include "game/battle/small_enemy_controler.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/clock.h"
#include "engine/platform/debug_log.h"
#include "engine/platform/game_math.h"
#include "engine/platform/random.h"
#include "engine/scene/entity.h"
#include "engine/scene/scene.h"
#include "game/battle/enemy_spawn_count.h"
#include "game/battle/game_controller_battle.h"
#include "game/battle/enemy_spell_cast.h"
#include "game/battle/small_projectile_enemy.h"
#include "game/core/author_refs.h"
#include "game/core/tags.h"
#include "game/core/effect_pool.h"

namespace game {

void SmallEnemyControler::Describe(engine::Schema<SmallEnemyControler>& s) {
    // Fields inherited from BattleEnemy go through Own, because a member pointer to one has the
    // base class's type even when it is spelled with the derived name.
    s.Field("animator", Own<SmallEnemyControler>(&BattleEnemy::animator));
    s.Field("speed", &SmallEnemyControler::speed);
    s.Field("xMin", &SmallEnemyControler::xMin);
    s.Field("xMax", &SmallEnemyControler::xMax);
    s.Field("firePos", &SmallEnemyControler::firePos);
    s.Field("spellCastAttack", &SmallEnemyControler::spellCastAttack).Required("a pool of the minion's spells");
    s.Field("spellRbCastAttack", &SmallEnemyControler::spellRbCastAttack);
    s.Field("projectileSpeed", &SmallEnemyControler::projectileSpeed);
    s.Field("hpImageObject", Own<SmallEnemyControler>(&BattleEnemy::hpImageObject));
    s.Field("hpImageEnemy", Own<SmallEnemyControler>(&BattleEnemy::hpImageEnemy));
    s.Field("totalHp", Own<SmallEnemyControler>(&BattleEnemy::totalHp)).AtLeast(1, "a minion without health is beaten at once");
    s.Field("gameOverEffect", &SmallEnemyControler::gameOverEffect);
    s.Field("shieldObject", &SmallEnemyControler::shieldObject);
    s.Field("basicHitEffect", Own<SmallEnemyControler>(&BattleEnemy::basicHitEffect));
    s.Field("fireHitEffect", Own<SmallEnemyControler>(&BattleEnemy::fireHitEffect));
    s.Field("iceHitEffect", Own<SmallEnemyControler>(&BattleEnemy::iceHitEffect));
    s.Field("poisonHitEffect", Own<SmallEnemyControler>(&BattleEnemy::poisonHitEffect));
    s.Field("thunderHitEffect", Own<SmallEnemyControler>(&BattleEnemy::thunderHitEffect));
    s.Field("gameOverAudio", Own<SmallEnemyControler>(&BattleEnemy::gameOverAudio));
    s.Field("hurtAudio", Own<SmallEnemyControler>(&BattleEnemy::hurtAudio));
    s.Field("spellCastAudio", &SmallEnemyControler::spellCastAudio);
    s.Op("AttackEnemy", &SmallEnemyControler::AttackEnemy);
    s.Op("FireSpell", &SmallEnemyControler::FireSpell);
    s.Op("StopIsAttacking", &SmallEnemyControler::StopIsAttacking);
    s.Op("MoveToTranslate", &SmallEnemyControler::MoveToTranslate);
    // ChangeHp by name takes the one point a spell takes.
    s.Op("ChangeHp", static_cast<void (SmallEnemyControler::*)()>(&SmallEnemyControler::TakeOneHitPoint));
}

void SmallEnemyControler::OnCreate() {
    if (engine::Entity* spawner = GetScene().FindWithTag(tags::kSpawnController))
        enemySpawnCountScript = spawner->Get<EnemySpawnCount>();
    // Without a spawner the minion still walks and casts, but Controller returns null and its
    // death is reported to nobody.
    if (!enemySpawnCountScript) Log().Write("SmallEnemyControler: no spawner tagged \"SpawnController\"");
    // The minion's spells fly on their own: they leave the minion's tree so
    // its walk does not carry them, and leave the scene with the minion.
    ForEachSpellEntity([](engine::Entity& e) {
        if (e.Parent() != nullptr) e.SetParent(nullptr, true);
    });
    StartHitPoints();
    if (engine::Animator* a = animator.Get()) a->SetBool("Walk Forward", true);
    // The first target must be set before Update runs, or the minion would walk toward
    // moveToVector's initial value, the world's origin.
    moveToVector = SetTargetPosition();
    StartRoutine(AttackRoutine());
}

void SmallEnemyControler::OnRemove() {
    engine::Scene& scene = GetScene();
    // The spells no longer hang under the minion, so removing it does not reach them. Spells
    // already removed by other means are skipped.
    ForEachSpellEntity([&scene](engine::Entity& e) {
        if (!e.IsRemoved()) scene.Remove(e);
    });
}

template <class F>
void SmallEnemyControler::ForEachSpellEntity(F&& f) {
    for (const engine::EntityRef& ref : spellCastAttack) {
        engine::Entity* shot = ref.Get();
        if (shot == nullptr) continue;
        engine::Entity* boom = nullptr;
        // The explosion is looked up before f runs, since f may remove the shot that holds the
        // reference to it. A shot without a SmallProjectileEnemy is still visited, just without an
        // explosion.
        if (const SmallProjectileEnemy* p = shot->Get<SmallProjectileEnemy>()) boom = p->explosionEffect.Get();
        f(*shot);
        if (boom != nullptr) f(*boom);
    }
}

void SmallEnemyControler::Update() {
    if (!isGameOverEnemy) MoveToTranslate();
}

float SmallEnemyControler::DeltaDistance(float xPos, float randomPos) { return std::fabs(xPos - randomPos); }

// Only x changes, so the minion keeps its lane. With the default range of -6 to 6 and the minion
// at x = 3, a draw of 1 is 2 units away and is drawn again, while -2 is 5 away and is taken.
glm::vec3 SmallEnemyControler::SetTargetPosition() {
    const glm::vec3 here = GetEntity().Position();
    const float lo = std::min(xMin, xMax), hi = std::max(xMin, xMax);
    float x = Rng().Range(xMin, xMax);
    int draws = 1;
    while (DeltaDistance(here.x, x) < kMinTargetDistance && draws < kMaxTargetDraws) {
        x = Rng().Range(xMin, xMax);
        ++draws;
    }
    // This is also reached when all 64 draws in a wider range fell short. For a range of -3 to 3
    // with the minion at 0.5, the ends are 3.5 and 2.5 units away, so it walks to -3; a tie goes
    // to the lower end.
    if (DeltaDistance(here.x, x) < kMinTargetDistance) {
        // A range too narrow for a target 4 units away (8 units or less):
        // the farther end of it, instead of drawing for ever.
        x = DeltaDistance(here.x, lo) >= DeltaDistance(here.x, hi) ? lo : hi;
    }
    return glm::vec3(x, here.y, here.z);
}

void SmallEnemyControler::MoveToTranslate() {
    engine::Entity& self = GetEntity();
    // The step is scaled by the frame time: at speed 1.5 a frame of 0.02 s moves the minion 0.03
    // units. MoveTowards does not overshoot, so the last step lands on the target and the arrival
    // test below can succeed.
    const glm::vec3 p = engine::MoveTowards(self.Position(), moveToVector, speed * Clock().FrameTime());
    self.SetPosition(p);
    if (glm::length(p - moveToVector) < kArrived) moveToVector = SetTargetPosition();
}

engine::Routine SmallEnemyControler::AttackRoutine() {
    for (;;) {
        if (isGameOverEnemy) co_return;
        // A new wait is drawn for each round, and it comes before the cast, so a fresh minion does
        // not attack for at least 3 s.
        co_await engine::Wait{Rng().Range(kMinCastWait, kMaxCastWait)};
        // The minion may have fallen during the wait, so the flag is tested again; otherwise a
        // dying minion could still cast.
        if (!isGameOverEnemy) AttackEnemy();
    }
}

void SmallEnemyControler::AttackEnemy() {
    // The shield goes up before the spell leaves, so the contact that ends the cast comes after it
    // and can lower it again.
    isSmallAttacking = true;
    Show(shieldObject, true);
    if (engine::Animator* a = animator.Get()) a->SetTrigger("Attack 01");
    FireSpell();
}

// This casts without touching isSmallAttacking or the shield. Callers that want a shielded cast,
// including those calling by name, go through AttackEnemy.
void SmallEnemyControler::FireSpell() {
    CastEnemySpell(GetEntity(), spellCastAttack, spellRbCastAttack, currentSpellCastAttack, firePos, projectileSpeed,
                   spellCastAudio);
}

void SmallEnemyControler::StopIsAttacking() {
    isSmallAttacking = false;
    Show(shieldObject, false);
}

const GameControllerBattle* SmallEnemyControler::Controller() const {
    const EnemySpawnCount* spawner = enemySpawnCountScript.Get();
    return spawner ? spawner->gameControllerBattle.Get() : nullptr;
}

void SmallEnemyControler::Fall() {
    // The win comes at the killing hit that reaches the spawner's goal, as a
    // boss's does; the report follows with the minion's removal.
    if (EnemySpawnCount* spawner = enemySpawnCountScript.Get()) spawner->MinionFell();
    if (engine::Animator* a = animator.Get()) a->SetTrigger("Death");
    const glm::vec3 p = GetEntity().Position();
    if (engine::Entity* effect = gameOverEffect.Get()) {
        // The death effect stays where the minion fell, also after it is gone.
        if (effect->Parent() != nullptr) effect->SetParent(nullptr, true);
        // The height is a fixed world height, not an offset from the minion's own y.
        effect->SetPosition(glm::vec3(p.x, kEffectHeight, p.z));
        ShowFromStart(*effect);
    }
    StartRoutine(DestroyObject());
}

engine::Routine SmallEnemyControler::DestroyObject() {
    co_await engine::Wait{kRemoveDelay};
    if (EnemySpawnCount* spawner = enemySpawnCountScript.Get()) spawner->ChangeSpanwNumber();
    // The effect gets 2 s more than the minion, so it leaves the scene about 3.25 s after the
    // fall.
    if (engine::Entity* effect = gameOverEffect.Get()) GetScene().Remove(*effect, 2.0f);
    GetScene().Remove(GetEntity());
}

bool SmallEnemyControler::HitEffectPlace(int32_t spellNumber, glm::vec3& at) const {
    const glm::vec3 p = GetEntity().Position();
    // Number 4 is thunder in PlayerProjectile's numbering and sits one unit lower than the others.
    // The result is true for every number, so a minion always offers a place.
    at = glm::vec3(p.x, spellNumber == 4 ? kThunderEffectHeight : kEffectHeight, p.z);
    return true;
}

}  // namespace game
