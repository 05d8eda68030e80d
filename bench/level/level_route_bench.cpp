// Level-3 (and Level-10) played headless along its route, as `shardhop --headless --scene
// Level-3 --autopilot` runs it (assembled by the same GameBuilder): input, UI,
// physics, the hero, the cameras, the level controller, animation, the silent
// sound system and the render list. Reports
// microseconds and heap allocations per frame, over all frames and split by
// what the frame held: clone frames (a crystal pickup, a crate burst, the
// finish: the clones the rules ask for), effect frames (a cloned effect or a
// jump puff shows or hides itself), jump frames (a jump starts: its sound and
// clip) and steady frames (the hero runs and nothing else happens; the
// first two frames, which bind clips and fill lists, are counted apart).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "../alloc_counter.h"
#include "../headless_play.h"
#include "game/level/autopilot.h"
#include "game/level/game_controller.h"
#include "game/level/player_controller.h"

namespace {

game::Route ReadRoute(const std::string& scene) {
    std::ifstream in(std::string(SHARDHOP_ASSET_DIR) + "/routes/" + scene + ".route");
    std::stringstream s;
    s << in.rdbuf();
    return game::ParseRoute(s.str());
}

// The first frames bind clips and fill the systems' lists.
constexpr int64_t kWarmFrames = 2;

void BM_LevelRoute(benchmark::State& state, const std::string& scene) {
    const game::Route route = ReadRoute(scene);
    bench::Tally all, warm, steady, jumps, clones, effects;
    long long unfinished = 0;
    for (auto _ : state) {
        bench::HeadlessPlay<game::Autopilot> play(scene, route);
        engine::Runtime& runtime = play.Runtime();
        game::Autopilot& pilot = *play.pilot;
        engine::Scene& s = play.Scene();
        engine::ComponentRef<game::PlayerController> hero = s.FindByUniqueName("Player")->Get<game::PlayerController>();
        game::GameController* gc = s.FindByUniqueName("GameController")->Get<game::GameController>();
        double run = 0.0;
        while (!pilot.Finished() && runtime.Clock().Time() < 120.0) {
            const int32_t crystals = gc->currentCrystals;
            const auto census = bench::Census(s);
            const bool locked = hero && hero->resetJumpBool;
            const auto [a, dt] = bench::TimedFrame(runtime, bench::allocations);
            run += dt;
            all.Add(a, dt);
            const auto after = bench::Census(s);
            if (runtime.Clock().Frame() <= kWarmFrames)
                warm.Add(a, dt);
            else if (!hero || gc->currentCrystals != crystals || after.first != census.first)
                clones.Add(a, dt);
            else if (after.second != census.second)
                effects.Add(a, dt);
            else if (hero->resetJumpBool && !locked)
                jumps.Add(a, dt);
            else
                steady.Add(a, dt);
        }
        unfinished += !pilot.Finished();
        state.SetIterationTime(run);
    }
    state.counters["frames_per_run"] = double(all.frames) / double(state.iterations());
    state.counters["us_per_frame"] = all.Us();
    state.counters["allocs_per_frame"] = all.Allocs();
    state.counters["steady_us"] = steady.Us();
    state.counters["steady_allocs"] = steady.Allocs();
    state.counters["jump_allocs"] = jumps.Allocs();
    state.counters["warm_allocs"] = warm.Allocs();
    state.counters["clone_allocs"] = clones.Allocs();
    state.counters["effect_allocs"] = effects.Allocs();
    state.counters["steady_frames_per_run"] = double(steady.frames) / double(state.iterations());
    state.counters["unfinished_runs"] = double(unfinished);
}
BENCHMARK_CAPTURE(BM_LevelRoute, Level3, std::string("Level-3"))
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
// The largest Beach level: every hazard and enemy kind.
BENCHMARK_CAPTURE(BM_LevelRoute, Level10, std::string("Level-10"))
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
