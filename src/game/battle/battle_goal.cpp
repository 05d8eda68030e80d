/*
 * Shows the battle's goal in a timed banner and keeps the HUD's counts in step with the boss or
 * the spawner. OnCreate logs authoring problems, shows the HUD group that fits, fills it and
 * starts the banner routine; from then on LateUpdate calls Refresh. No count is stored here: each
 * refresh reads the enemy's component again. Where both enemies are named, the boss wins
 * throughout.
 */
#include "game/battle/battle_goal.h"

#include <algorithm>

#include "engine/platform/debug_log.h"
#include "game/core/text_forms.h"
#include "game/battle/enemy_boss.h"
#include "game/battle/enemy_spawn_count.h"
#include "game/core/author_refs.h"

namespace game {

void BattleGoal::Describe(engine::Schema<BattleGoal>& s) {
    s.Field("boss", &BattleGoal::boss);
    s.Field("spawner", &BattleGoal::spawner);
    s.Field("goalBanner", &BattleGoal::goalBanner).Required("the banner that says the goal");
    s.Field("goalText", &BattleGoal::goalText).Required("the goal's label");
    s.Field("bossHealth", &BattleGoal::bossHealth);
    s.Field("bossHealthFill", &BattleGoal::bossHealthFill);
    s.Field("bossHealthText", &BattleGoal::bossHealthText);
    s.Field("waveCount", &BattleGoal::waveCount);
    s.Field("waveText", &BattleGoal::waveText);
    s.Field("minionsLeftText", &BattleGoal::minionsLeftText);
}

void BattleGoal::AuthorProblems(std::vector<std::string>& problems) const {
    if (boss.Get() == nullptr && spawner.Get() == nullptr)
        problems.push_back("BattleGoal names neither a boss nor a spawner");
    if (boss.Get() != nullptr && spawner.Get() != nullptr)
        problems.push_back("BattleGoal names both a boss and a spawner; a battle is fought against one");
}

std::string BattleGoal::GoalText() const {
    if (boss.Get() != nullptr) return text_forms::BossGoal();
    if (const EnemySpawnCount* s = spawner.Get()) return text_forms::WavesGoal(s->WaveCount());
    return {};
}

void BattleGoal::OnCreate() {
    std::vector<std::string> problems;
    AuthorProblems(problems);
    // Problems are logged and the battle goes on. With neither enemy named, both HUD groups are
    // hidden and Refresh has nothing to write.
    for (const std::string& p : problems) Log().Write(p);
    Show(bossHealth, boss.Get() != nullptr);
    Show(waveCount, boss.Get() == nullptr && spawner.Get() != nullptr);
    Refresh();
    StartRoutine(ShowBanner());
}

void BattleGoal::LateUpdate() { Refresh(); }

engine::Routine BattleGoal::ShowBanner() {
    if (engine::Label* label = goalText.Get()) label->SetText(GoalText());
    Show(goalBanner, true);
    co_await engine::Wait{kBannerTime};
    Show(goalBanner, false);
}

void BattleGoal::Refresh() {
    if (const EnemyBoss* b = boss.Get()) {
        // Until the boss is created its hit points are the ones it starts with.
        const int32_t of = b->startingHp > 0 ? b->startingHp : b->totalHp;
        if (engine::Label* label = bossHealthText.Get()) label->SetText(text_forms::BossHealth(b->totalHp, of));
        // The share stays within 0 and 1 whatever the count does: 7 of 10 gives 0.7, -1 of 10
        // gives 0, and a boss with no starting points gives 0 instead of a division by zero.
        if (engine::Image* fill = bossHealthFill.Get())
            fill->SetFillAmount(of > 0 ? float(std::clamp(b->totalHp, 0, of)) / float(of) : 0.0f);
        return;
    }
    if (const EnemySpawnCount* s = spawner.Get()) {
        const int32_t of = s->WaveCount();
        // Capped at the total, so a spawner whose count has moved on to 4 of 3 still shows wave 3
        // of 3.
        if (engine::Label* label = waveText.Get()) label->SetText(text_forms::Wave(std::min(s->CurrentWave(), of), of));
        if (engine::Label* label = minionsLeftText.Get()) label->SetText(text_forms::MinionsLeft(s->MinionsLeft()));
    }
}

}  // namespace game
