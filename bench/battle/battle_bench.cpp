// The battles played headless by the battle autopilot, as `shardhop --headless
// --scene Battle-N --autopilot` runs them: input, UI, physics, the hero and
// its spells, the boss or the minions, animation and the silent sound system.
// Reports microseconds and heap allocations per frame, split by what the
// frame held: boss frames with the improved attacks running (the boss at half
// its hit points or below and attacking), minion frames with the largest wave
// on the field (five or more minions), steady frames (nothing made, removed,
// shown or hidden: everything flies, walks, spins and sweeps), event frames
// (a pooled projectile, effect or fire wall shown or hidden, or a timed routine
// started or ended: a cast, a hit, an attack; a routine's frame is the one
// allocation the rules' routines make) and frames that
// clone or remove (a new minion, a fallen one). The autopilot's own reading of the arena is
// part of every frame's cost.
#include <benchmark/benchmark.h>


#include "../alloc_counter.h"
#include "../headless_play.h"
#include "game/battle/battle_autopilot.h"
#include "game/battle/boss_attacks.h"
#include "game/battle/enemy_boss.h"
#include "game/battle/small_enemy_controler.h"

namespace {

constexpr int64_t kWarmFrames = 2;

void PlayBattle(benchmark::State& state, const std::string& scene) {
    bench::Tally all, heavy, steady, events, changes;
    long long unfinished = 0;
    for (auto _ : state) {
        bench::HeadlessPlay<game::BattleAutopilot> play(scene);
        engine::Runtime& runtime = play.Runtime();
        game::BattleAutopilot& pilot = *play.pilot;
        engine::Scene& s = play.Scene();
        engine::Entity* bossEntity = s.FindByUniqueName("Boss");
        game::BossAttacks* attacks = bossEntity ? bossEntity->Get<game::BossAttacks>() : nullptr;
        game::EnemyBoss* boss = bossEntity ? bossEntity->Get<game::EnemyBoss>() : nullptr;
        double run = 0.0;
        while (!pilot.Finished() && runtime.Clock().Time() < 600.0) {
            const auto before = bench::Census(s);
            const size_t waiting = runtime.Routines().WaitingCount();
            int minions = 0;
            if (!boss)
                s.ForEachEntity([&minions](engine::Entity& e) { minions += e.Get<game::SmallEnemyControler>() != nullptr; });
            const auto [a, dt] = bench::TimedFrame(runtime, bench::allocations);
            run += dt;
            all.Add(a, dt);
            if (runtime.Clock().Frame() <= kWarmFrames) continue;
            const bool improved = boss && attacks->isAttacking &&
                                  game::BossAttacks::ImprovedAt(boss->totalHp, attacks->startingHp);
            if (improved || minions >= 5) heavy.Add(a, dt);
            const auto after = bench::Census(s);
            if (after.first != before.first)
                changes.Add(a, dt);
            else if (after.second != before.second || runtime.Routines().WaitingCount() != waiting)
                events.Add(a, dt);
            else
                steady.Add(a, dt);
        }
        unfinished += !pilot.Won();
        state.SetIterationTime(run);
    }
    state.counters["frames_per_run"] = double(all.frames) / double(state.iterations());
    state.counters["us_per_frame"] = all.Us();
    state.counters["heavy_us"] = heavy.Us();
    state.counters["heavy_worst_us"] = 1e6 * heavy.worst;
    state.counters["heavy_frames_per_run"] = double(heavy.frames) / double(state.iterations());
    state.counters["steady_us"] = steady.Us();
    state.counters["steady_allocs"] = steady.Allocs();
    state.counters["heavy_allocs"] = heavy.Allocs();
    state.counters["event_allocs"] = events.Allocs();
    state.counters["steady_frames_per_run"] = double(steady.frames) / double(state.iterations());
    state.counters["change_allocs"] = changes.Allocs();
    state.counters["unwon_runs"] = double(unfinished);
}

// Battle-5: the strongest boss, whose second half is all improved attacks.
void BM_BossBattle5(benchmark::State& state) { PlayBattle(state, "Battle-5"); }
BENCHMARK(BM_BossBattle5)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Battle-6: waves of five minions.
void BM_MinionBattle6(benchmark::State& state) { PlayBattle(state, "Battle-6"); }
BENCHMARK(BM_MinionBattle6)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
