// The scene side of drawing a frame: 5,000 mesh renderers, one in N of them
// (half, or one in a hundred as in a level of scenery) on bodies that move in
// every physics step, through one 60 Hz frame (the render list records poses
// after each step) and the pose of each renderer for the picture. Reports ns
// per renderer and heap allocations per frame.
#include <benchmark/benchmark.h>

#include "../alloc_counter.h"
#include "engine/render/render.h"
#include "engine/scene/runtime.h"

namespace {

// Moves its entity a little in every physics step, as a body would.
class Drifter : public engine::Component {
public:
    void FixedUpdate() override { GetEntity().Translate({0.01f, 0.0f, 0.0f}); }
};

void BM_RenderListFrame(benchmark::State& state) {
    constexpr int kRenderers = 5000;
    engine::Runtime rt;
    engine::RenderList list(rt);
    rt.Provide(&list);
    rt.AddSystem(&list);
    list.SetDrawn(true);
    engine::Scene& s = rt.GetScene();
    s.BeginBuild("Bench");
    for (int i = 0; i < kRenderers; ++i) {
        engine::Entity& e = s.CreateEntity("Thing");
        e.SetPosition({static_cast<float>(i % 100), 0.0f, static_cast<float>(i / 100)});
        e.Add<engine::MeshRenderer>().mesh = i % 2 ? "box" : "sphere";
        if (i % state.range(0) == 0) e.Add<Drifter>();
    }
    s.FinishBuild();
    for (int i = 0; i < 10; ++i) rt.Frame(1.0f / 60.0f);

    long long before = bench::allocations.load();
    int64_t frames = 0;
    float sink = 0.0f;
    for (auto _ : state) {
        rt.Frame(1.0f / 60.0f);
        float alpha = rt.StepAlpha();
        for (size_t i = 0; i < list.Size(); ++i) sink += list.DrawPose(i, alpha).position.x;
        ++frames;
    }
    benchmark::DoNotOptimize(sink);
    state.counters["ns_per_renderer"] = benchmark::Counter(
        static_cast<double>(kRenderers) * static_cast<double>(frames),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(frames);
    rt.Shutdown();
}
BENCHMARK(BM_RenderListFrame)->Arg(2)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_BuildPrimitives(benchmark::State& state) {
    size_t vertices = 0;
    for (auto _ : state)
        for (std::string_view name : engine::PrimitiveNames()) vertices += engine::BuildPrimitive(name)->vertices.size();
    benchmark::DoNotOptimize(vertices);
}
BENCHMARK(BM_BuildPrimitives)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
