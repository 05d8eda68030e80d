// One frame of a scene of 10,000 entities, each with a per-frame component,
// while 10,000 timed routines wait. Reports ns per entity update and heap
// allocations per frame once warm. And 10,000 bobbers alone, bare or each
// with a box collider that follows it, as a level's moving parts do.
#include <benchmark/benchmark.h>

#include <glm/vec3.hpp>

#include "../alloc_counter.h"
#include "engine/physics/physics.h"
#include "engine/scene/runtime.h"

namespace {

// Bobs its entity up and down: a typical small per-frame component.
class Bobber : public engine::Component {
public:
    float phase = 0.0f;
    void Update() override {
        phase += Clock().FrameTime();
        glm::vec3 p = GetEntity().LocalPosition();
        p.y = phase - static_cast<float>(static_cast<int>(phase));
        GetEntity().SetLocalPosition(p);
    }
};

// Waits a long time, over and over.
class Sleeper : public engine::Component {
public:
    engine::Routine Nap() {
        for (;;) co_await engine::Wait(1000.0f);
    }
    void OnCreate() override { StartRoutine(Nap()); }
};

// Times warm 60 Hz frames of `rt`: the seconds per entity of a frame (under
// `perEntity`) and the heap allocations per frame.
void TimeFrames(benchmark::State& state, engine::Runtime& rt, int entities, const char* perEntity) {
    const long long before = bench::allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        rt.Frame(1.0f / 60.0f);
        ++frames;
    }
    const long long allocs = bench::allocations.load() - before;
    state.counters[perEntity] = benchmark::Counter(static_cast<double>(frames) * entities,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}

void BM_SceneFrame(benchmark::State& state) {
    constexpr int kEntities = 10000;
    engine::Runtime rt;
    rt.Routines().Reserve(kEntities + 16);
    engine::Scene& s = rt.GetScene();
    s.BeginBuild("Bench");
    for (int i = 0; i < kEntities; ++i) {
        engine::Entity& e = s.CreateEntity("Thing");
        e.Add<Bobber>().phase = static_cast<float>(i) * 0.001f;
        e.Add<Sleeper>();
    }
    s.FinishBuild();
    for (int i = 0; i < 10; ++i) rt.Frame(1.0f / 60.0f);  // warm up
    // Per entity update: the whole frame, routines included, over 10,000.
    TimeFrames(state, rt, kEntities, "per_entity_update");
    state.counters["waiting_routines"] = static_cast<double>(rt.Routines().WaitingCount());
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);

// Frames of 10,000 bobbers 2 m apart on a grid and nothing else: bare
// (argument 0), or each with a box collider the physics world moves after
// it at every step (argument 1; 5 steps in 6 frames at 60 frames a second).
void BM_Bobbers(benchmark::State& state) {
    constexpr int kEntities = 10000;
    const bool colliders = state.range(0) != 0;
    engine::Runtime rt;
    engine::PhysicsWorld physics(rt);
    rt.Provide(&physics);
    rt.AddSystem(&physics);
    engine::Scene& s = rt.GetScene();
    s.BeginBuild("Bench");
    for (int i = 0; i < kEntities; ++i) {
        engine::Entity& e = s.CreateEntity("Bobber");
        e.SetLocalPosition(glm::vec3(2.0f * float(i % 100), 0.0f, 2.0f * float(i / 100)));
        e.Add<Bobber>().phase = static_cast<float>(i) * 0.001f;
        if (colliders) e.Add<engine::BoxCollider>().size = glm::vec3(1.0f);
    }
    s.FinishBuild();
    for (int i = 0; i < 60; ++i) rt.Frame(1.0f / 60.0f);  // warm up
    TimeFrames(state, rt, kEntities, "ns_per_entity");
    rt.Shutdown();  // the components leave the world before it goes
}
BENCHMARK(BM_Bobbers)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
