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

#include <chrono>
#include <fstream>
#include <sstream>

#include "../alloc_counter.h"
#include "app/game_builder.h"
#include "engine/assets/assets.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/store/store.h"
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

// Entities in the scene and how many of them are shown, to tell frames apart.
std::pair<size_t, size_t> Census(const engine::Scene& scene) {
    size_t n = 0, shown = 0;
    scene.ForEachEntity([&](const engine::Entity& e) {
        ++n;
        shown += e.ActiveInHierarchy();
    });
    return {n, shown};
}

struct Tally {
    long long frames = 0, allocs = 0;
    double seconds = 0.0;
    void Add(long long a, double s) {
        ++frames;
        allocs += a;
        seconds += s;
    }
    double Us() const { return frames ? 1e6 * seconds / double(frames) : 0.0; }
    double Allocs() const { return frames ? double(allocs) / double(frames) : 0.0; }
};

// The first frames bind clips and fill the systems' lists.
constexpr int64_t kWarmFrames = 2;

void BM_LevelRoute(benchmark::State& state, const std::string& scene) {
    const game::Route route = ReadRoute(scene);
    Tally all, warm, steady, jumps, clones, effects;
    long long unfinished = 0;
    for (auto _ : state) {
        app::Options options;
        options.assetDir = SHARDHOP_ASSET_DIR;
        app::GameBuilder builder(options, stdout, stderr);
        engine::Runtime& runtime = builder.Runtime();
        builder.OpenTrace();
        app::GameBackends backends = app::HeadlessBackends(builder, std::make_unique<engine::MemoryStore>());
        auto autopilot = std::make_unique<game::Autopilot>(runtime, route);
        game::Autopilot& pilot = *autopilot;
        backends.input.emplace_back("autopilot", std::move(autopilot));
        builder.Build(std::move(backends));
        runtime.LoadScene(scene);
        engine::Scene& s = runtime.GetScene();
        engine::ComponentRef<game::PlayerController> hero = s.FindByUniqueName("Player")->Get<game::PlayerController>();
        game::GameController* gc = s.FindByUniqueName("GameController")->Get<game::GameController>();
        double run = 0.0;
        while (!pilot.Finished() && runtime.Clock().Time() < 120.0) {
            const int32_t crystals = gc->currentCrystals;
            const auto census = Census(s);
            const bool locked = hero && hero->resetJumpBool;
            const long long a0 = bench::allocations.load();
            const auto t0 = std::chrono::steady_clock::now();
            runtime.Frame(1.0f / 60.0f);
            const auto t1 = std::chrono::steady_clock::now();
            const long long a = bench::allocations.load() - a0;
            const double dt = std::chrono::duration<double>(t1 - t0).count();
            run += dt;
            all.Add(a, dt);
            const auto after = Census(s);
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
