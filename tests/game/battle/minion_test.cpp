// Minions and the spawner: waves and lanes, the spawn effect before each new
// minion, walking targets, casting and its shield, hits, deaths and the win.
#include "battle_fixture.h"

namespace {

using battlefx::Battle;
using battlefx::Layout;

// Collects the minions not yet defeated, in the scene's order. The tests rely on newly spawned
// ones coming after the three that the scene starts with. The pointers are plain ones: do not keep
// them past a minion's removal, 1.25 s after its death.
std::vector<game::SmallEnemyControler*> Minions(Battle& b) {
    std::vector<game::SmallEnemyControler*> out;
    b.Scene().ForEachEntity([&out](engine::Entity& e) {
        if (auto* m = e.Get<game::SmallEnemyControler>(); m && !m->isGameOverEnemy) out.push_back(m);
    });
    return out;
}

// Hits the minion until it is defeated. A casting minion ignores spells, so the flag is cleared
// first; otherwise the loop would not end. No frame passes between the touches, so no new cast can
// begin.
void Kill(Battle& b, game::SmallEnemyControler& m) {
    m.isSmallAttacking = false;
    while (!m.isGameOverEnemy) b.Touch(m.GetEntity(), "PlayerProjectile", 0);
}

// Lanes 1, 2 and 3 lie at z = 8, 11 and 14, and an index past the third stays on lane 3. A wave of
// four therefore puts its last two minions at z = 14.
TEST(Waves, LanesOfAWave) {
    EXPECT_EQ(game::EnemySpawnCount::LaneOf(0), 1);
    EXPECT_EQ(game::EnemySpawnCount::LaneOf(1), 2);
    EXPECT_EQ(game::EnemySpawnCount::LaneOf(2), 3);
    EXPECT_EQ(game::EnemySpawnCount::LaneOf(3), 3);
    Battle b;
    b.Load(Layout{.boss = false, .goal = 20, .waveSize = 4});
    b.Spawner().SpawnNewEnemies();
    // Spawn effects at once, at height 3 on the lanes; the minions 0.25 s later.
    const float lanes[4] = {8.0f, 11.0f, 14.0f, 14.0f};
    for (int i = 0; i < 3; ++i) {
        engine::Entity& fx = b.Named("SpawnFx" + std::to_string(i));
        EXPECT_TRUE(fx.ActiveSelf());
        EXPECT_FLOAT_EQ(fx.Position().y, 3.0f);
    }
    EXPECT_EQ(Minions(b).size(), 3u);
    b.Seconds(0.2);
    EXPECT_EQ(Minions(b).size(), 3u);
    b.Seconds(0.1);
    // Three minions from the scene and four new ones make seven. The new ones start at index 3,
    // and the count is asserted first because the loop indexes up to 6.
    const auto minions = Minions(b);
    ASSERT_EQ(minions.size(), 7u);
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 p = minions[3 + i]->GetEntity().Position();
        EXPECT_FLOAT_EQ(p.z, lanes[i]) << "minion " << i;
        EXPECT_FLOAT_EQ(p.y, 3.0f);
        EXPECT_GE(p.x, -6.0f);
        EXPECT_LE(p.x, 6.0f);
    }
}

// A goal of 5 is met by the three minions of the scene and one wave of two. A killed minion is
// reported 1.25 s after its last hit, so the checks stand at 1.2 s and 1.3 s on either side of it.
// The win adds three stars to the four stored.
TEST(Waves, NextWaveAfterTheLastReportAndTheWinOnceAtTheGoal) {
    Battle b;
    b.store.SetInt("TotalStars", 4);
    b.Load(Layout{.boss = false, .goal = 5, .waveSize = 2});
    b.Frames(1);
    EXPECT_EQ(b.Spawner().WaveCount(), 2);
    EXPECT_EQ(b.Spawner().CurrentWave(), 1);
    EXPECT_EQ(b.Spawner().MinionsLeft(), 5);
    auto first = Minions(b);
    ASSERT_EQ(first.size(), 3u);
    for (auto* m : first) Kill(b, *m);
    // The HUD counts a defeat at its killing hit, the wave at the report.
    EXPECT_EQ(b.Spawner().MinionsLeft(), 2);
    b.Seconds(1.2);
    EXPECT_EQ(b.Spawner().totalDefeatedEnemies, 0);
    EXPECT_EQ(b.Spawner().CurrentWave(), 1);
    b.Seconds(0.1);
    EXPECT_EQ(b.Spawner().totalDefeatedEnemies, 3);
    // The new wave counts as in play from the report on, although its minions appear only 0.25 s
    // later, after their spawn effects.
    EXPECT_EQ(b.Spawner().currentEnemiesInPlay, 2);
    EXPECT_EQ(b.Spawner().CurrentWave(), 2);
    b.Seconds(0.3);
    auto second = Minions(b);
    ASSERT_EQ(second.size(), 2u) << "the first wave is gone, the second has come";
    for (auto* m : second) Kill(b, *m);
    b.Seconds(1.2);
    EXPECT_FALSE(b.Gc().isGameOver);
    b.Seconds(0.1);
    EXPECT_TRUE(b.Gc().isWinner);
    EXPECT_TRUE(b.Gc().isGameOver);
    EXPECT_EQ(b.store.GetInt("TotalStars"), 7);
    EXPECT_EQ(b.Spawner().MinionsLeft(), 0);
    // Longer than the 0.25 s of a spawn effect, so a wave started by the winning report would be
    // visible by now.
    b.Seconds(1.0);
    EXPECT_EQ(Minions(b).size(), 0u) << "no further wave";
    EXPECT_EQ(b.Spawner().CurrentWave(), 2);
    // A defeat reported after the goal pays nothing more.
    b.Spawner().ChangeSpanwNumber();
    EXPECT_EQ(b.store.GetInt("TotalStars"), 7);
}

// The waves a goal takes: the first of three, then waves of the spawner's
// size until the goal is reached (the last one may be cut short by the win).
TEST(Waves, WavesAGoalTakes) {
    // Beyond the first three, the rest of the goal is divided by the wave size and rounded up: 13
    // leaves 10, two waves of 5, three in all, while 14 leaves 11 and makes four. A size of zero
    // or less adds no waves and must not be divided by. The largest goal checks that the sum does
    // not overflow.
    struct Case {
        int32_t goal, waveSize, waves;
    } cases[] = {{1, 3, 1}, {3, 3, 1}, {4, 3, 2}, {6, 3, 2}, {9, 4, 3}, {12, 5, 3}, {13, 5, 3}, {14, 5, 4},
                 {10, 1, 8}, {8, 0, 1}, {8, -2, 1}, {INT32_MAX, 1, INT32_MAX - 2}};
    for (const Case& c : cases) {
        // A spawner without scene or entity is enough here, as the count rests on these two fields
        // alone.
        game::EnemySpawnCount s;
        s.goalDefeatedEnemies = c.goal;
        s.respawnNewEnemiesTimesAmount = c.waveSize;
        EXPECT_EQ(s.WaveCount(), c.waves) << "goal " << c.goal << ", waves of " << c.waveSize;
    }
}

TEST(Waves, AGoalOfNothingIsAGoalOfOne) {
    Battle b;
    b.Load(Layout{.boss = false, .goal = 0});
    // No frame has run, so the goal is already raised to 1 when Load returns.
    EXPECT_EQ(b.Spawner().goalDefeatedEnemies, 1);
    EXPECT_EQ(b.LogCount("goalDefeatedEnemies is 0"), 1);
}

TEST(Walking, TargetsAtLeastFourAwayOnTheLane) {
    struct Case {
        float xMin, xMax;
    };
    // The second range is too narrow for the rule: the farther end is taken.
    for (const Case& c : {Case{-6.0f, 6.0f}, Case{-3.0f, 3.0f}}) {
        SCOPED_TRACE(std::to_string(c.xMax - c.xMin) + " units of range");
        Battle b;
        b.Load(Layout{.boss = false, .minionXMin = c.xMin, .minionXMax = c.xMax});
        game::SmallEnemyControler& m = *Minions(b)[0];
        // Both the place and the target are random, so many draws are needed to reach the ends of
        // the range as well as its middle.
        for (int i = 0; i < 200; ++i) {
            m.GetEntity().SetPosition(glm::vec3(b.runtime.Rng().Range(c.xMin, c.xMax), 3.0f, 8.0f));
            const glm::vec3 here = m.GetEntity().Position();
            const glm::vec3 t = m.SetTargetPosition();
            // In the range -3 to 3, a minion at 0.5 has at most 3.5 units of room, so its target
            // must be exactly -3. At 2 it has 5 units, and any target from -3 to -2 will do. The
            // wide range leaves at least 6 units from every place.
            const float farthest = std::max(here.x - c.xMin, c.xMax - here.x);
            if (farthest >= 4.0f)
                EXPECT_GE(std::fabs(t.x - here.x), 4.0f);
            else
                EXPECT_FLOAT_EQ(std::fabs(t.x - here.x), farthest);
            EXPECT_GE(t.x, c.xMin);
            EXPECT_LE(t.x, c.xMax);
            EXPECT_EQ(t.y, here.y);
            EXPECT_EQ(t.z, here.z);
        }
        // It walks there along x only.
        const float z = m.GetEntity().Position().z;
        b.Seconds(1.0);
        EXPECT_EQ(m.GetEntity().Position().z, z);
    }
}

// The effects are children of the minion but are put at a fixed world height above its x and z.
// The minion stands at 3.5, a height no case expects, so an effect that merely took over the
// minion's height would fail.
TEST(MinionHits, HitEffectsAtWorldHeights) {
    struct Case {
        int32_t spell;
        const char* effect;  // null: none
        float height;
    };
    const Case cases[] = {{0, "BasicHit0", 4.0f}, {1, "FireHit0", 4.0f}, {2, "IceHit0", 4.0f},
                          {3, "PoisonHit0", 4.0f}, {4, "ThunderHit0", 3.0f}, {6, nullptr, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spell);
        Battle b;
        // With 3 points the minion survives the hit, so this is the effect of a hit and not of a
        // death.
        b.Load(Layout{.boss = false, .minionHp = 3});
        game::SmallEnemyControler& m = *Minions(b)[0];
        m.GetEntity().SetPosition(glm::vec3(2.0f, 3.5f, 8.0f));
        b.Touch(m.GetEntity(), "PlayerProjectile", c.spell);
        EXPECT_EQ(m.totalHp, 2) << "every spell takes a point";
        EXPECT_TRUE(m.hpImageObject->ActiveSelf());
        if (c.effect) {
            engine::Entity& fx = *m.GetEntity().FindChild(c.effect);
            EXPECT_TRUE(fx.ActiveSelf());
            EXPECT_EQ(fx.Position(), glm::vec3(2.0f, c.height, 8.0f));
        }
    }
}

// With a single point, the first spell that counts is the killing one. The spell during the cast
// must therefore leave the minion alive, and the one after the cast must end it.
TEST(MinionHits, ShieldedWhileCastingAndTheKillingHit) {
    Battle b;
    b.Load(Layout{.boss = false, .minionHp = 1});
    game::SmallEnemyControler& m = *Minions(b)[0];
    engine::Entity& minion = m.GetEntity();
    m.AttackEnemy();
    EXPECT_TRUE(m.isSmallAttacking);
    EXPECT_TRUE(m.shieldObject->ActiveSelf());
    b.Touch(minion, "PlayerProjectile");
    EXPECT_EQ(m.totalHp, 1) << "a spell during the cast changes nothing";
    // Its spell touches a wall: the cast ends without explosion or sound.
    engine::Entity& shot = *m.spellCastAttack[0].Get();
    ASSERT_TRUE(shot.ActiveSelf());
    b.Touch(shot, "Untagged");
    EXPECT_FALSE(shot.ActiveSelf());
    // Ending the cast clears the flag and the shield together; from here on the minion can be hurt
    // again.
    EXPECT_FALSE(m.isSmallAttacking);
    EXPECT_FALSE(m.shieldObject->ActiveSelf());
    EXPECT_FALSE(shot.Get<game::SmallProjectileEnemy>()->explosionEffect->ActiveSelf());
    minion.SetPosition(glm::vec3(1.0f, 3.0f, 8.0f));
    b.Touch(minion, "PlayerProjectile");
    EXPECT_TRUE(m.isGameOverEnemy);
    EXPECT_EQ(b.Trace({"\"anim\"", "\"Death\""}).size(), 1u);
    // The killing hit plays the death animation in place of the damage one.
    EXPECT_EQ(b.Trace({"\"anim\"", "Take Damage"}).size(), 0u);
    EXPECT_FALSE(m.hpImageObject->ActiveSelf());
    EXPECT_EQ(m.gameOverEffect->Position(), glm::vec3(1.0f, 4.0f, 8.0f));
    const glm::vec3 fell = minion.Position();
    b.Frames(10);
    EXPECT_EQ(minion.Position(), fell) << "stops walking at once";
    // The reference turns false once the entity is removed, whereas `minion` must not be touched
    // after that.
    engine::EntityRef ref = &minion;
    // The ten frames above took 10 / 60 s of the time since the death, so this brings the total to
    // 1.2 s; the next step makes it 1.3 s.
    b.Seconds(1.2 - 10.0 / 60.0);
    EXPECT_TRUE(ref);
    b.Seconds(0.1);
    EXPECT_FALSE(ref) << "gone 1.25 s after its death";
}

// The spell must look for the hero at the moment of the hit. A hero looked up when the spell is
// shown would be missed, since it is inactive then, and would lose no point.
TEST(MinionSpells, HurtTheHeroFoundAtTheHit) {
    Battle b;
    b.Load(Layout{.boss = false});
    game::SmallEnemyControler& m = *Minions(b)[0];
    // The hero is down when the spell is first shown; the hit finds it.
    b.Hero().SetActive(false);
    m.AttackEnemy();
    b.Hero().SetActive(true);
    engine::Entity& shot = *m.spellCastAttack[0].Get();
    shot.SendTriggerEnter(b.Hero());
    EXPECT_EQ(b.Move().totalHp, 2);
    // Unlike a touch with a wall, a hit on the hero sets off the explosion.
    EXPECT_TRUE(shot.Get<game::SmallProjectileEnemy>()->explosionEffect->ActiveSelf());
}

}  // namespace
