// BattleGoal: tells the player what the battle asks and how far they are.
// As the battle starts its banner says the goal ("Defeat the boss", "Survive
// 3 waves") for kBannerTime seconds; all through the fight the HUD keeps the
// count: the boss's hit points as a bar and a number ("Boss 7/10"), or the
// wave in the arena ("Wave 2 of 3") and the minions still to defeat ("4
// minions left"). A battle names either its boss or its spawner; the labels
// change (and write their "text" events) only when a count does.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace game {

class EnemyBoss;
class EnemySpawnCount;

class BattleGoal : public engine::Component {
public:
    static constexpr float kBannerTime = 3.0f;

    // --- author fields
    engine::ComponentRef<EnemyBoss> boss;
    engine::ComponentRef<EnemySpawnCount> spawner;
    // The goal, shown at the start.
    engine::EntityRef goalBanner;
    engine::ComponentRef<engine::Label> goalText;
    // The boss's health: shown in boss battles only.
    engine::EntityRef bossHealth;
    engine::ComponentRef<engine::Image> bossHealthFill;
    engine::ComponentRef<engine::Label> bossHealthText;
    // The waves and the minions left: shown in minion battles only.
    engine::EntityRef waveCount;
    engine::ComponentRef<engine::Label> waveText;
    engine::ComponentRef<engine::Label> minionsLeftText;

    static constexpr std::string_view kTypeName = "BattleGoal";
    static void Describe(engine::Schema<BattleGoal>& s);

    void OnCreate() override;
    void LateUpdate() override;

    // The goal as the banner says it ("" when the battle names no enemy).
    std::string GoalText() const;
    // What the schema cannot say: one enemy named, boss or spawner.
    void AuthorProblems(std::vector<std::string>& problems) const;

private:
    engine::Routine ShowBanner();
    void Refresh();
};

}  // namespace game
