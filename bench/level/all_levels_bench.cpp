// Every level with a route (assets/scenes/Level-*.json beside
// assets/routes/Level-*.route), played headless along it as `shardhop
// --headless --scene Level-N --autopilot` plays it. Prints one line per level
// (the scene's first load, with its prefabs read from disk, and a reload with
// them cached; the logic frame's mean and worst; heap allocations per frame
// after the first frames, and over the frames that made or removed no entity)
// and then the slowest level for each figure. The worst frame is a single
// frame's wall time: on a busy machine it holds the scheduler's pauses too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../allocation_count.h"
#include "../headless_play.h"
#include "game/level/autopilot.h"

namespace {

// The first frames bind clips and fill the systems' lists.
constexpr int64_t kWarmFrames = 2;

std::vector<std::string> LevelsWithRoutes() {
    namespace fs = std::filesystem;
    const fs::path root(SHARDHOP_ASSET_DIR);
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(root / "scenes")) {
        const std::string stem = e.path().stem().string();
        if (e.path().extension() == ".json" && stem.rfind("Level-", 0) == 0 &&
            fs::exists(root / "routes" / (stem + ".route")))
            out.push_back(stem);
    }
    // Level-2 before Level-10.
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return out;
}

game::Route ReadRoute(const std::string& scene) {
    std::ifstream in(std::string(SHARDHOP_ASSET_DIR) + "/routes/" + scene + ".route");
    std::stringstream s;
    s << in.rdbuf();
    return game::ParseRoute(s.str());
}

struct LevelFigures {
    std::string name;
    double firstLoadMs = 0, reloadMs = 0, meanUs = 0, worstUs = 0, allocsPerFrame = 0, steadyAllocsPerFrame = 0;
    long long frames = 0;
    bool finished = false;
};

double Ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

LevelFigures PlayLevel(const std::string& name) {
    LevelFigures f;
    f.name = name;
    const game::Route route = ReadRoute(name);
    const auto t0 = std::chrono::steady_clock::now();
    bench::HeadlessPlay<game::Autopilot> play(name, route);
    const auto t1 = std::chrono::steady_clock::now();
    f.firstLoadMs = Ms(t0, t1);  // with the game's assembly, which is small beside the load
    engine::Runtime& runtime = play.Runtime();
    const auto t2 = std::chrono::steady_clock::now();
    runtime.LoadScene(name);
    f.reloadMs = Ms(t2, std::chrono::steady_clock::now());
    bench::Tally all, played, steady;
    engine::Scene& scene = play.Scene();
    while (!play.pilot->Finished() && runtime.Clock().Time() < 120.0) {
        const size_t before = bench::Census(scene).first;
        const auto [a, dt] = bench::TimedFrame(runtime, bench::allocations);
        all.Add(a, dt);
        if (runtime.Clock().Frame() <= kWarmFrames) continue;
        played.Add(a, dt);
        // A frame that made or removed no entity (a pickup's clone, a burst).
        if (bench::Census(scene).first == before) steady.Add(a, dt);
    }
    f.frames = all.frames;
    f.meanUs = all.Us();
    f.worstUs = 1e6 * all.worst;
    f.allocsPerFrame = played.Allocs();
    f.steadyAllocsPerFrame = steady.Allocs();
    f.finished = play.pilot->Finished();
    return f;
}

void BM_AllLevels(benchmark::State& state) {
    const std::vector<std::string> levels = LevelsWithRoutes();
    std::vector<LevelFigures> figures;
    for (auto _ : state) {
        figures.clear();
        for (const std::string& name : levels) figures.push_back(PlayLevel(name));
    }
    std::printf("%-10s %9s %9s %8s %9s %8s %9s %7s %s\n", "level", "load_ms", "reload_ms", "mean_us", "worst_us",
                "allocs/f", "steady/f", "frames", "");
    for (const LevelFigures& f : figures)
        std::printf("%-10s %9.2f %9.2f %8.1f %9.1f %8.2f %9.2f %7lld %s\n", f.name.c_str(), f.firstLoadMs,
                    f.reloadMs, f.meanUs, f.worstUs, f.allocsPerFrame, f.steadyAllocsPerFrame, f.frames,
                    f.finished ? "" : "(route unfinished)");
    auto slowest = [&](auto key, const char* what, const char* unit) {
        const auto it = std::max_element(figures.begin(), figures.end(),
                                         [&](const LevelFigures& a, const LevelFigures& b) { return key(a) < key(b); });
        if (it == figures.end()) return 0.0;
        std::printf("slowest %-32s %-10s %.2f %s\n", what, it->name.c_str(), key(*it), unit);
        return key(*it);
    };
    state.counters["levels"] = double(figures.size());
    state.counters["max_load_ms"] = slowest([](const LevelFigures& f) { return f.firstLoadMs; }, "first load", "ms");
    state.counters["max_reload_ms"] = slowest([](const LevelFigures& f) { return f.reloadMs; }, "reload", "ms");
    state.counters["max_mean_frame_us"] =
        slowest([](const LevelFigures& f) { return f.meanUs; }, "logic frame (mean)", "us");
    state.counters["max_worst_frame_us"] =
        slowest([](const LevelFigures& f) { return f.worstUs; }, "logic frame (worst)", "us");
    state.counters["max_allocs_per_frame"] =
        slowest([](const LevelFigures& f) { return f.allocsPerFrame; }, "allocations per frame", "");
    state.counters["max_steady_allocs_per_frame"] = slowest(
        [](const LevelFigures& f) { return f.steadyAllocsPerFrame; }, "allocations per frame (no clone)", "");
    long long unfinished = 0;
    for (const LevelFigures& f : figures) unfinished += !f.finished;
    state.counters["unfinished_routes"] = double(unfinished);
}
BENCHMARK(BM_AllLevels)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
