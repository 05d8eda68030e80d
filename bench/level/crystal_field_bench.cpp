// Level-3 with a field of extra crystals far from the route (a 100 x 100 grid
// for 10,000): what the load, the first physics step (the frames up to and
// including it: the step puts every collider into the world), a steady frame
// and the unload cost, and what one idle crystal adds to a frame. The hero
// plays the level's route meanwhile. The *_allocs counters are the C++ heap
// allocations of each phase (Bullet's own, made with malloc, are not counted);
// heap_bytes is what the heap holds more once the first step is done, every
// allocation counted (malloc's own bookkeeping too).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <malloc.h>
#include <sstream>
#include <vector>

#include "../allocation_count.h"
#include "app/game_builder.h"
#include "engine/assets/assets.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/store/store.h"
#include "game/level/autopilot.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Bytes the heap has handed out and not had back (blocks of its own arenas
// and those it maps one by one).
long long HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return (long long)(m.uordblks + m.hblkhd);
}

game::Route ReadRoute(const std::string& scene) {
    std::ifstream in(std::string(SHARDHOP_ASSET_DIR) + "/routes/" + scene + ".route");
    std::stringstream s;
    s << in.rdbuf();
    return game::ParseRoute(s.str());
}

// "Field" is Level-3 plus `extra` crystals; "Empty" is a scene of nothing.
class FieldSource : public engine::SceneSource {
public:
    FieldSource(engine::JsonSceneSource& files, int extra) : files_(files), extra_(extra) {}
    void Build(engine::Scene& scene, const std::string& name) override {
        if (name == "Empty") return;
        files_.Build(scene, "Level-3");
        auto crystal = files_.Prefab("Crystal");
        for (int i = 0; i < extra_; ++i)
            scene.Clone(*crystal, glm::vec3(400.0f + 3.0f * float(i % 100), 0.0f, 400.0f + 3.0f * float(i / 100)));
    }
    bool Exists(const std::string& name) const override { return name == "Empty" || name == "Field"; }

private:
    engine::JsonSceneSource& files_;
    int extra_;
};

struct Figures {
    double loadMs = 0, firstStepMs = 0, frameUs = 0, unloadMs = 0;
    long long loadAllocs = 0, firstStepAllocs = 0, unloadAllocs = 0;
    long long heapBytes = 0;
};

constexpr int kFrames = 240;

Figures PlayField(int extra) {
    app::Options options;
    options.assetDir = SHARDHOP_ASSET_DIR;
    app::GameBuilder builder(options, stdout, stderr);
    engine::Runtime& runtime = builder.Runtime();
    builder.OpenTrace();
    engine::JsonSceneSource files(SHARDHOP_ASSET_DIR, runtime.Registry());
    FieldSource source(files, extra);
    builder.UseSceneSource(&source);
    files.Prefab("Crystal");  // read the prefab before the clock runs
    app::GameBackends backends = app::HeadlessBackends(builder, std::make_unique<engine::MemoryStore>());
    backends.input.emplace_back("autopilot", std::make_unique<game::Autopilot>(runtime, ReadRoute("Level-3")));
    builder.Build(std::move(backends));
    Figures f;
    const long long a0 = bench::allocations.load();
    const long long h0 = HeapInUse();
    auto t0 = Clock::now();
    runtime.LoadScene("Field");
    auto t1 = Clock::now();
    const long long a1 = bench::allocations.load();
    while (runtime.Clock().Time() < engine::Runtime::kFixedStep) runtime.Frame(1.0f / 60.0f);
    auto t2 = Clock::now();
    const long long a2 = bench::allocations.load();
    f.heapBytes = HeapInUse() - h0;
    f.loadMs = Ms(t0, t1);
    f.firstStepMs = Ms(t1, t2);
    f.loadAllocs = a1 - a0;
    f.firstStepAllocs = a2 - a1;
    for (int i = 0; i < kFrames; ++i) runtime.Frame(1.0f / 60.0f);
    f.frameUs = 1000.0 * Ms(t2, Clock::now()) / kFrames;
    const long long a3 = bench::allocations.load();
    t0 = Clock::now();
    runtime.LoadScene("Empty");
    f.unloadMs = Ms(t0, Clock::now());
    f.unloadAllocs = bench::allocations.load() - a3;
    return f;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Load, first step, steady frame and unload of the level with extra crystals.
void BM_CrystalField(benchmark::State& state) {
    const int extra = int(state.range(0));
    std::vector<double> load, first, frame, unload;
    Figures last;
    // What the level holds without the field (the same in every run).
    const long long baseHeap = extra > 0 ? PlayField(0).heapBytes : 0;
    for (auto _ : state) {
        const Figures f = PlayField(extra);
        last = f;
        load.push_back(f.loadMs);
        first.push_back(f.firstStepMs);
        frame.push_back(f.frameUs);
        unload.push_back(f.unloadMs);
        state.SetIterationTime(1e-3 * (f.loadMs + f.firstStepMs + f.unloadMs));
    }
    state.counters["load_ms"] = Median(load);
    state.counters["first_step_ms"] = Median(first);
    state.counters["frame_us"] = Median(frame);
    state.counters["unload_ms"] = Median(unload);
    // Flat from 3k to 60k when the load, the first step and the unload grow
    // linearly (a crystal is an entity with three below it, and one body).
    if (extra > 0) {
        state.counters["load_us_per_crystal"] = 1000.0 * Median(load) / extra;
        state.counters["first_step_us_per_body"] = 1000.0 * Median(first) / extra;
        state.counters["unload_us_per_body"] = 1000.0 * Median(unload) / extra;
        state.counters["heap_bytes_per_crystal"] = double(last.heapBytes - baseHeap) / extra;
    }
    // The same in every run.
    state.counters["load_allocs"] = double(last.loadAllocs);
    state.counters["first_step_allocs"] = double(last.firstStepAllocs);
    state.counters["unload_allocs"] = double(last.unloadAllocs);
    state.counters["heap_kib"] = double(last.heapBytes) / 1024.0;
}
BENCHMARK(BM_CrystalField)
    ->Arg(0)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Arg(60000)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// What one idle crystal adds to a steady frame: the frames of the level with
// and without 10,000 extra crystals, played alternately.
void BM_IdleCrystal(benchmark::State& state) {
    constexpr int kExtra = 10000;
    std::vector<double> base, busy;
    for (auto _ : state) {
        base.push_back(PlayField(0).frameUs);
        busy.push_back(PlayField(kExtra).frameUs);
        state.SetIterationTime(1e-6 * busy.back());
    }
    state.counters["ns_per_idle_crystal"] = 1000.0 * (Median(busy) - Median(base)) / kExtra;
    state.counters["base_frame_us"] = Median(base);
    state.counters["field_frame_us"] = Median(busy);
}
BENCHMARK(BM_IdleCrystal)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

}  // namespace
