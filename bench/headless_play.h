// What the level route and battle benchmarks share: a game assembled by the
// GameBuilder as `shardhop --headless --autopilot` assembles it (an in-memory
// store, the silent sound system, the autopilot as its input source), a census
// of the scene to tell kinds of frames apart, and a tally of time and heap
// allocations per kind of frame.
#pragma once
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "app/game_builder.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/store/store.h"

namespace bench {

// Entities in the scene and how many of them are shown.
inline std::pair<size_t, size_t> Census(const engine::Scene& scene) {
    size_t n = 0, shown = 0;
    scene.ForEachEntity([&](const engine::Entity& e) {
        ++n;
        shown += e.ActiveInHierarchy();
    });
    return {n, shown};
}

struct Tally {
    long long frames = 0, allocs = 0;
    double seconds = 0.0, worst = 0.0;
    void Add(long long a, double s) {
        ++frames;
        allocs += a;
        seconds += s;
        worst = std::max(worst, s);
    }
    double Us() const { return frames ? 1e6 * seconds / double(frames) : 0.0; }
    double Allocs() const { return frames ? double(allocs) / double(frames) : 0.0; }
};

// One frame of 1/60 s: its heap allocations (read from `allocations`, the
// counter of alloc_counter.h) and its wall time in seconds.
struct FrameCost {
    long long allocs;
    double seconds;
};
inline FrameCost TimedFrame(engine::Runtime& runtime, const std::atomic<long long>& allocations) {
    const long long a0 = allocations.load();
    const auto t0 = std::chrono::steady_clock::now();
    runtime.Frame(1.0f / 60.0f);
    const auto t1 = std::chrono::steady_clock::now();
    return {allocations.load() - a0, std::chrono::duration<double>(t1 - t0).count()};
}

// One headless run of `scene` with `Pilot` (constructed from the runtime and
// `args`) as its input source. The pilot stays reachable as `pilot`.
template <class Pilot>
struct HeadlessPlay {
    app::Options options;
    std::unique_ptr<app::GameBuilder> builder;
    Pilot* pilot = nullptr;

    template <class... Args>
    HeadlessPlay(const std::string& scene, Args&&... args) {
        options.assetDir = SHARDHOP_ASSET_DIR;
        builder = std::make_unique<app::GameBuilder>(options, stdout, stderr);
        builder->OpenTrace();
        app::GameBackends backends = app::HeadlessBackends(*builder, std::make_unique<engine::MemoryStore>());
        auto made = std::make_unique<Pilot>(builder->Runtime(), std::forward<Args>(args)...);
        pilot = made.get();
        backends.input.emplace_back("autopilot", std::move(made));
        builder->Build(std::move(backends));
        Runtime().LoadScene(scene);
    }
    engine::Runtime& Runtime() { return builder->Runtime(); }
    engine::Scene& Scene() { return Runtime().GetScene(); }
};

}  // namespace bench
