#include "game/battle/battle_autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/input/input_state.h"
#include "engine/platform/debug_log.h"
#include "engine/scene/entity.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_service.h"
#include "game/battle/boss_attacks.h"
#include "game/battle/enemy_boss.h"
#include "game/battle/game_controller_battle.h"
#include "game/battle/player_battle.h"
#include "game/battle/player_battle_movement.h"
#include "game/battle/small_enemy_controler.h"

namespace game {

namespace {

constexpr float kBossHomeZ = -5.5f;
constexpr float kMinionHomeZ = -3.0f;
constexpr float kArenaHalfWidth = 8.2f;
// A spell passing closer than this is dodged.
constexpr float kDodgeDistance = 1.5f;
// How fast a fire wall sweeps toward the hero (the sweep clip: 19 units in 4.6 s).
constexpr float kWallSpeed = 19.0f / 4.6f;


float StickAxis(float delta) { return std::clamp(delta * 2.5f, -1.0f, 1.0f); }

}  // namespace

BattleAutopilot::BattleAutopilot(engine::Runtime& runtime) : runtime_(runtime) {
    // Room for every spell and wall segment of the largest battle: reading the
    // arena allocates nothing in play.
    tracks_.reserve(4096);
    shots_.reserve(256);
    gaps_.reserve(64);
    nextGaps_.reserve(64);
}

void BattleAutopilot::SceneClearing() {
    tracks_.clear();
    lastHp_ = -1;
    panelStep_ = 0;
}

BattleAutopilot::Track& BattleAutopilot::TrackOf(const engine::Entity& e) {
    const size_t i = e.Id().index;
    if (i >= tracks_.size()) tracks_.resize(i + 1);
    Track& t = tracks_[i];
    if (t.generation != e.Id().generation) t = Track{e.Id().generation};
    return t;
}

glm::vec3 BattleAutopilot::VelocityOf(const engine::Entity& e) { return TrackOf(e).velocity; }

void BattleAutopilot::Input() {
    auto* input = runtime_.Find<engine::InputState>();
    if (input == nullptr) return;
    if (!touched_) {
        input->ScriptPointerDown();  // the thumb stays on the screen
        touched_ = true;
    }
    engine::Scene& scene = runtime_.GetScene();
    const double now = runtime_.Clock().Time();

    // What moved since the last frame: spells and minions, for their velocities.
    scene.ForEachEntity([&](engine::Entity& e) {
        if (!e.ActiveInHierarchy()) return;
        if (!e.CompareTag("EnemyProjectile") && e.Get<SmallEnemyControler>() == nullptr) return;
        Track& t = TrackOf(e);
        if (e.Position() == t.position) return;
        // A jump of more than a few units is a pooled spell thrown anew.
        if (t.seenAt > 0.0 && now > t.seenAt && glm::length(e.Position() - t.position) < 3.0f)
            t.velocity = (e.Position() - t.position) / float(now - t.seenAt);
        else
            t.velocity = glm::vec3(0.0f);
        t.position = e.Position();
        t.seenAt = now;
    });

    engine::Entity* controller = scene.FindByUniqueName("GameController");
    engine::Entity* hero = scene.FindByUniqueName("Player");
    GameControllerBattle* gc = controller ? controller->Get<GameControllerBattle>() : nullptr;
    if (gc == nullptr || hero == nullptr) return;
    if (gc->isWinner && gc->isGameOver && !won_) {
        won_ = true;
        wonAt_ = now;
        finished_ = true;
        finishedAt_ = now + kAfterWin;
        char line[200];
        std::snprintf(line, sizeof line, "BattleAutopilot: %s won after %.2f s, %d hit point%s lost, %d casts",
                      scene.Name().c_str(), now, hpLost_, hpLost_ == 1 ? "" : "s", casts_);
        runtime_.Log().Write(line);
    }
    PlayerBattleMovement* move = hero->Get<PlayerBattleMovement>();
    PlayerBattle* spells = hero->Get<PlayerBattle>();
    if (move == nullptr || spells == nullptr) return;
    heroSpeed_ = move->runSpeed * move->speedMultiplier;
    if (lastHp_ >= 0 && move->totalHp < lastHp_) hpLost_ += lastHp_ - move->totalHp;
    lastHp_ = move->totalHp;
    if (gc->isGameOver || !hero->ActiveInHierarchy()) {
        input->SetStick(engine::StickControl::Steer, glm::vec2(0.0f));
        return;
    }

    Plan plan;
    plan.x = hero->Position().x;
    if (gc->isSoloEnemy)
        PlanBoss(*hero, *spells, plan);
    else
        PlanMinions(*hero, *spells, plan);

    const glm::vec3 p = hero->Position();
    plan.x = std::clamp(plan.x, -kArenaHalfWidth, kArenaHalfWidth);
    input->SetStick(engine::StickControl::Steer, glm::vec2(StickAxis(plan.x - p.x), StickAxis(plan.z - p.z)));
    if (plan.jump && now >= nextJumpAt_) {
        input->PressAction("Jump");
        nextJumpAt_ = now + PlayerBattleMovement::kJumpLock + 0.05;
    }
    if (plan.cast && spells->canAttack && panelStep_ == 0) {
        input->PressAction("Cast");
        ++casts_;
    }
    ChooseSpell(*input, *spells);
}

void BattleAutopilot::ChooseSpell(engine::InputState&, const PlayerBattle& spells) {
    auto* ui = runtime_.Find<engine::Ui>();
    if (ui == nullptr) return;
    const double now = runtime_.Clock().Time();
    if (panelStep_ == 0) {
        if (casts_ - castsAtPick_ < kCastsPerSpell || !spells.canAttack) return;
        if (!ui->Tap("SpellSelectButton").empty()) return;
        panelStep_ = 1;
        panelAt_ = now;
        return;
    }
    // The panel shows its buttons one after another.
    if (now - panelAt_ < 0.4) return;
    for (int i = 0; i < PlayerBattle::kSpellCount; ++i) {
        const int k = (nextSpell_ + i) % PlayerBattle::kSpellCount;
        engine::Entity* b = runtime_.GetScene().FindByUniqueName("SpellButton-" + std::to_string(k));
        if (b == nullptr || !b->ActiveInHierarchy()) continue;
        if (ui->Tap(b->UniqueName()).empty()) {
            nextSpell_ = k + 1;
            break;
        }
    }
    castsAtPick_ = casts_;
    panelStep_ = 0;
}

bool BattleAutopilot::Clear(const glm::vec3& p, float x, const std::vector<engine::Entity*>& shots) {
    // Heading for x along the hero's row at its running speed: clear of every
    // spell on its way, all the way there?
    for (engine::Entity* s : shots) {
        const glm::vec3 v = VelocityOf(*s);
        const glm::vec2 v2(v.x, v.z);
        if (glm::dot(v2, v2) < 0.25f) continue;
        const glm::vec2 q(s->Position().x, s->Position().z);
        for (float t = 0.0f; t <= 2.5f; t += 0.04f) {
            const float hx = p.x + std::clamp(x - p.x, -heroSpeed_ * t, heroSpeed_ * t);
            if (glm::length(glm::vec2(hx, p.z) - (q + v2 * t)) < kDodgeDistance) return false;
        }
    }
    return true;
}

void BattleAutopilot::Dodge(const glm::vec3& p, const char* tag, Plan& plan) {
    std::vector<engine::Entity*>& shots = shots_;
    runtime_.GetScene().FindAllWithTag(tag, shots);
    const float want = plan.x;
    if (Clear(p, want, shots)) return;
    // The nearest clear spot to where the hero wanted to be.
    float best = want, bestCost = 1e9f;
    for (float step : {0.0f, 1.5f, -1.5f, 3.0f, -3.0f, 4.5f, -4.5f, 6.0f, -6.0f, 8.0f, -8.0f}) {
        const float x = p.x + step;
        if (x > kArenaHalfWidth || x < -kArenaHalfWidth || !Clear(p, x, shots)) continue;
        const float cost = std::fabs(step) * 2.0f + std::fabs(x - want);
        if (cost < bestCost) {
            bestCost = cost;
            best = x;
        }
    }
    plan.x = best;
    plan.cast = false;
}

void BattleAutopilot::PlanBoss(engine::Entity& hero, const PlayerBattle&, Plan& plan) {
    const glm::vec3 p = hero.Position();
    plan.z = kBossHomeZ;
    engine::Entity* bossEntity = runtime_.GetScene().FindByUniqueName("Boss");
    BossAttacks* boss = bossEntity ? bossEntity->Get<BossAttacks>() : nullptr;
    if (boss == nullptr) return;
    const EnemyBoss* health = bossEntity->Get<EnemyBoss>();

    // The nearest fire wall still to pass the hero.
    const std::pair<const engine::EntityRef*, const std::vector<engine::EntityRef>*> sets[3] = {
        {&boss->groundParentObject, &boss->groundFireWallsColliders},
        {&boss->groundParent02Object, &boss->groundFireWalls02Colliders},
        {&boss->groundParent03Object, &boss->groundFireWalls03Colliders}};
    const std::vector<engine::EntityRef>* wall = nullptr;
    const std::vector<engine::EntityRef>* next = nullptr;
    float wallZ = 1e9f, nextZ = 1e9f;
    for (const auto& [parentRef, segments] : sets) {
        const engine::Entity* parent = parentRef->Get();
        if (parent == nullptr || !parent->ActiveInHierarchy()) continue;
        const float z = parent->Position().z;
        if (z < p.z - 0.9f) continue;
        if (z < wallZ) {
            next = wall;
            nextZ = wallZ;
            wall = segments;
            wallZ = z;
        } else if (z < nextZ) {
            next = segments;
            nextZ = z;
        }
    }
    const bool bossDown = health != nullptr && health->isGameOverEnemy;
    // Cast whenever the shield is down and no wall is on its way.
    plan.cast = !boss->isAttacking && !bossDown && wall == nullptr;
    if (wall == nullptr) {
        Dodge(p, "EnemyProjectile", plan);
        return;
    }
    // A wall is coming: the gap nearest the hero that no spell flies through.
    std::vector<engine::Entity*>& shots = shots_;
    runtime_.GetScene().FindAllWithTag("EnemyProjectile", shots);
    std::vector<float>& gaps = gaps_;
    gaps.clear();
    for (const engine::EntityRef& ref : *wall)
        if (const engine::Entity* seg = ref.Get(); seg && !seg->ActiveSelf()) gaps.push_back(seg->Position().x);
    std::sort(gaps.begin(), gaps.end(), [&](float a, float b) { return std::fabs(a - p.x) < std::fabs(b - p.x); });
    const float ahead = wallZ - p.z;
    const float wallTime = ahead / kWallSpeed;
    // A gap counts when the hero is in it, or can be before the wall arrives.
    auto reachable = [&](float g) {
        const float run = std::fabs(g - p.x) - 0.6f;
        return run <= 0.0f || run / heroSpeed_ + 0.2f < wallTime;
    };
    // The wall after this one: prefer the gap that leaves the shortest run to one of its gaps.
    std::vector<float>& nextGaps = nextGaps_;
    nextGaps.clear();
    if (next != nullptr)
        for (const engine::EntityRef& ref : *next)
            if (const engine::Entity* seg = ref.Get(); seg && !seg->ActiveSelf()) nextGaps.push_back(seg->Position().x);
    auto cost = [&](float g) {
        float onward = 0.0f;
        if (!nextGaps.empty()) {
            onward = 1e9f;
            for (float n : nextGaps) onward = std::min(onward, std::fabs(n - g));
        }
        return std::fabs(g - p.x) + 0.8f * onward;
    };
    std::sort(gaps.begin(), gaps.end(), [&](float a, float b) { return cost(a) < cost(b); });
    for (float g : gaps) {
        if (!reachable(g)) continue;
        if (Clear(p, g, shots)) {
            plan.x = g;
            return;
        }
    }
    // Every reachable gap has a spell coming through it: hold the nearest and
    // jump the spell as it arrives.
    for (float g : gaps) {
        if (!reachable(g)) continue;
        plan.x = g;
        for (engine::Entity* s : shots) {
            const glm::vec3 v = VelocityOf(*s);
            const glm::vec2 v2(v.x, v.z);
            const float speed2 = glm::dot(v2, v2);
            if (speed2 < 0.25f) continue;
            const glm::vec2 rel(p.x - s->Position().x, p.z - s->Position().z);
            const float t = glm::dot(rel, v2) / speed2;
            if (t > 0.35f && t < 0.6f && glm::length(rel - v2 * t) < kDodgeDistance) plan.jump = true;
        }
        return;
    }
    // No gap can be reached in time: keep clear of the spells and go over the wall.
    plan.x = gaps.empty() ? p.x : gaps.front();
    Dodge(p, "EnemyProjectile", plan);
    // The jump's top (about 0.65 s after the press) meets the wall.
    if (ahead < 2.8f && ahead > 2.2f) plan.jump = true;
}

void BattleAutopilot::PlanMinions(engine::Entity& hero, const PlayerBattle& spells, Plan& plan) {
    const glm::vec3 p = hero.Position();
    plan.z = kMinionHomeZ;
    const engine::Entity* fire = spells.firePos.Get();
    const glm::vec3 from = fire ? fire->Position() : p;
    const glm::vec3 fwd = hero.Forward();
    if (std::fabs(fwd.z) < 0.2f) return;
    SmallEnemyControler* target = nullptr;
    float bestScore = 1e9f, bestLead = 0.0f, bestHit = 0.0f;
    runtime_.GetScene().ForEachEntity([&](engine::Entity& e) {
        SmallEnemyControler* m = e.Get<SmallEnemyControler>();
        if (m == nullptr || m->isGameOverEnemy || !e.ActiveInHierarchy()) return;
        const glm::vec3 at = e.Position();
        const float travel = std::max(0.0f, at.z - from.z) / std::max(spells.projectileSpeed, 1.0f);
        const float lead = std::clamp(at.x + VelocityOf(e).x * travel, std::min(m->xMin, m->xMax),
                                      std::max(m->xMin, m->xMax));
        const float hit = from.x + fwd.x / fwd.z * (at.z - from.z);
        // The nearest lane first, then the minion closest to the line.
        const float score = std::fabs(lead - hit) + 0.4f * (at.z - from.z);
        if (score < bestScore) {
            bestScore = score;
            target = m;
            bestLead = lead;
            bestHit = hit;
        }
    });
    if (target != nullptr) {
        plan.x = p.x + (bestLead - bestHit);
        plan.cast = std::fabs(bestLead - bestHit) < 0.35f && !target->isSmallAttacking;
    }
    Dodge(p, "EnemyProjectile", plan);
}

}  // namespace game
