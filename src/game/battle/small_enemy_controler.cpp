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
#include "game/battle/player_projectile.h"
#include "game/battle/small_projectile_enemy.h"
#include "game/core/author_refs.h"
#include "game/core/tags.h"
#include "game/core/effect_pool.h"

namespace game {

void SmallEnemyControler::Describe(engine::Schema<SmallEnemyControler>& s) {
    s.Field("animator", &SmallEnemyControler::animator);
    s.Field("speed", &SmallEnemyControler::speed);
    s.Field("xMin", &SmallEnemyControler::xMin);
    s.Field("xMax", &SmallEnemyControler::xMax);
    s.Field("firePos", &SmallEnemyControler::firePos);
    s.Field("spellCastAttack", &SmallEnemyControler::spellCastAttack);
    s.Field("spellRbCastAttack", &SmallEnemyControler::spellRbCastAttack);
    s.Field("projectileSpeed", &SmallEnemyControler::projectileSpeed);
    s.Field("hpImageObject", &SmallEnemyControler::hpImageObject);
    s.Field("hpImageEnemy", &SmallEnemyControler::hpImageEnemy);
    s.Field("totalHp", &SmallEnemyControler::totalHp);
    s.Field("gameOverEffect", &SmallEnemyControler::gameOverEffect);
    s.Field("shieldObject", &SmallEnemyControler::shieldObject);
    s.Field("basicHitEffect", &SmallEnemyControler::basicHitEffect);
    s.Field("fireHitEffect", &SmallEnemyControler::fireHitEffect);
    s.Field("iceHitEffect", &SmallEnemyControler::iceHitEffect);
    s.Field("poisonHitEffect", &SmallEnemyControler::poisonHitEffect);
    s.Field("thunderHitEffect", &SmallEnemyControler::thunderHitEffect);
    s.Field("gameOverAudio", &SmallEnemyControler::gameOverAudio);
    s.Field("hurtAudio", &SmallEnemyControler::hurtAudio);
    s.Field("spellCastAudio", &SmallEnemyControler::spellCastAudio);
    s.Op("AttackEnemy", &SmallEnemyControler::AttackEnemy);
    s.Op("FireSpell", &SmallEnemyControler::FireSpell);
    s.Op("StopIsAttacking", &SmallEnemyControler::StopIsAttacking);
    s.Op("MoveToTranslate", &SmallEnemyControler::MoveToTranslate);
    // ChangeHp by name takes the one point a spell takes.
    s.Op("ChangeHp", &SmallEnemyControler::TakeOneHitPoint);
}

void SmallEnemyControler::OnCreate() {
    if (engine::Entity* spawner = GetScene().FindWithTag(tags::kSpawnController))
        enemySpawnCountScript = spawner->Get<EnemySpawnCount>();
    if (!enemySpawnCountScript) Log().Write("SmallEnemyControler: no spawner tagged \"SpawnController\"");
    // The minion's spells fly on their own: they leave the minion's tree so
    // its walk does not carry them, and leave the scene with the minion.
    ForEachSpellEntity([](engine::Entity& e) {
        if (e.Parent() != nullptr) e.SetParent(nullptr, true);
    });
    startingHp = totalHp;
    if (engine::Image* bar = hpImageEnemy.Get()) bar->SetFillAmount(1.0f);
    Show(hpImageObject, false);
    if (engine::Animator* a = animator.Get()) a->SetBool("Walk Forward", true);
    moveToVector = SetTargetPosition();
    StartRoutine(AttackRoutine());
}

void SmallEnemyControler::OnRemove() {
    engine::Scene& scene = GetScene();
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
        if (const SmallProjectileEnemy* p = shot->Get<SmallProjectileEnemy>()) boom = p->explosionEffect.Get();
        f(*shot);
        if (boom != nullptr) f(*boom);
    }
}

void SmallEnemyControler::Update() {
    if (!isGameOverEnemy) MoveToTranslate();
}

float SmallEnemyControler::DeltaDistance(float xPos, float randomPos) { return std::fabs(xPos - randomPos); }

glm::vec3 SmallEnemyControler::SetTargetPosition() {
    const glm::vec3 here = GetEntity().Position();
    const float lo = std::min(xMin, xMax), hi = std::max(xMin, xMax);
    float x = Rng().Range(xMin, xMax);
    int draws = 1;
    while (DeltaDistance(here.x, x) < kMinTargetDistance && draws < kMaxTargetDraws) {
        x = Rng().Range(xMin, xMax);
        ++draws;
    }
    if (DeltaDistance(here.x, x) < kMinTargetDistance) {
        // A range too narrow for a target 4 units away (8 units or less):
        // the farther end of it, instead of drawing for ever.
        x = DeltaDistance(here.x, lo) >= DeltaDistance(here.x, hi) ? lo : hi;
    }
    return glm::vec3(x, here.y, here.z);
}

void SmallEnemyControler::MoveToTranslate() {
    engine::Entity& self = GetEntity();
    const glm::vec3 p = engine::MoveTowards(self.Position(), moveToVector, speed * Clock().FrameTime());
    self.SetPosition(p);
    if (glm::length(p - moveToVector) < kArrived) moveToVector = SetTargetPosition();
}

engine::Routine SmallEnemyControler::AttackRoutine() {
    for (;;) {
        if (isGameOverEnemy) co_return;
        co_await engine::Wait{Rng().Range(kMinCastWait, kMaxCastWait)};
        if (!isGameOverEnemy) AttackEnemy();
    }
}

void SmallEnemyControler::AttackEnemy() {
    isSmallAttacking = true;
    Show(shieldObject, true);
    if (engine::Animator* a = animator.Get()) a->SetTrigger("Attack 01");
    FireSpell();
}

void SmallEnemyControler::FireSpell() {
    Play(spellCastAudio);
    if (spellCastAttack.empty()) return;
    if (currentSpellCastAttack < 0 || size_t(currentSpellCastAttack) >= spellCastAttack.size())
        currentSpellCastAttack = 0;
    const size_t i = size_t(currentSpellCastAttack);
    if (engine::Entity* shot = spellCastAttack[i].Get()) {
        const engine::Entity* from = firePos.Get();
        shot->SetPosition(from ? from->Position() : GetEntity().Position());
        ShowFromStart(*shot);
    }
    if (i < spellRbCastAttack.size()) {
        if (engine::RigidBody* body = spellRbCastAttack[i].Get())
            body->SetVelocity(GetEntity().Forward() * projectileSpeed);
    }
    currentSpellCastAttack = NextPoolIndex(currentSpellCastAttack, spellCastAttack.size());
}

void SmallEnemyControler::StopIsAttacking() {
    isSmallAttacking = false;
    Show(shieldObject, false);
}

void SmallEnemyControler::OnTriggerEnter(engine::Entity& other) {
    if (!other.CompareTag(tags::kPlayerProjectile) || isSmallAttacking || isGameOverEnemy) return;
    ChangeHp(-1);
    const PlayerProjectile* spell = other.Get<PlayerProjectile>();
    SpawnHitEffect(spell ? spell->projectileNumber : -1);
}

void SmallEnemyControler::ChangeHp(int32_t changeAmonut) {
    totalHp = static_cast<int32_t>(std::clamp<int64_t>(int64_t(totalHp) + changeAmonut, INT32_MIN, INT32_MAX));
    if (engine::Image* bar = hpImageEnemy.Get())
        bar->SetFillAmount(startingHp != 0 ? float(totalHp) / float(startingHp) : 0.0f);
    if (totalHp > 0) {
        if (engine::Animator* a = animator.Get()) a->SetTrigger("Take Damage");
        Play(hurtAudio);
        StartRoutine(ShowTotalHpEnemy());
        return;
    }
    Play(gameOverAudio);
    isGameOverEnemy = true;
    if (engine::Animator* a = animator.Get()) a->SetTrigger("Death");
    const glm::vec3 p = GetEntity().Position();
    if (engine::Entity* effect = gameOverEffect.Get()) {
        // The death effect stays where the minion fell, also after it is gone.
        if (effect->Parent() != nullptr) effect->SetParent(nullptr, true);
        effect->SetPosition(glm::vec3(p.x, kEffectHeight, p.z));
        ShowFromStart(*effect);
    }
    StartRoutine(DestroyObject());
}

engine::Routine SmallEnemyControler::ShowTotalHpEnemy() {
    Show(hpImageObject, true);
    co_await engine::Wait{kHpBarTime};
    Show(hpImageObject, false);
}

engine::Routine SmallEnemyControler::DestroyObject() {
    co_await engine::Wait{kRemoveDelay};
    if (EnemySpawnCount* spawner = enemySpawnCountScript.Get()) spawner->ChangeSpanwNumber();
    if (engine::Entity* effect = gameOverEffect.Get()) GetScene().Remove(*effect, 2.0f);
    GetScene().Remove(GetEntity());
}

void SmallEnemyControler::SpawnHitEffect(int32_t spellNumber) {
    struct Pool {
        std::vector<engine::EntityRef>* list;
        int32_t* index;
    };
    const Pool pools[5] = {{&basicHitEffect, &currentBasicHitEffect},
                           {&fireHitEffect, &currentFireHitEffect},
                           {&iceHitEffect, &currentIceHitEffect},
                           {&poisonHitEffect, &currentPoisonHitEffect},
                           {&thunderHitEffect, &currentThunderHitEffect}};
    if (spellNumber < 0 || spellNumber > 4) return;
    const glm::vec3 p = GetEntity().Position();
    const float y = spellNumber == 4 ? kThunderEffectHeight : kEffectHeight;
    UseEffectAt(*pools[spellNumber].list, *pools[spellNumber].index, glm::vec3(p.x, y, p.z));
}

}  // namespace game
