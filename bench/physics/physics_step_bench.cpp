// One physics step of a busy scene: 500 dynamic spheres sliding on the floor
// of a walled arena and bouncing off its walls and each other, through a grid
// of 200 trigger volumes, so that contacts open and close every step. Reports the time per step and
// the heap allocations per step, counting both the global operator new and
// Bullet's own allocator.
#include <benchmark/benchmark.h>

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/scene/runtime.h"

namespace {

std::atomic<uint64_t> allocations{0};

void* CountedAlloc(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void CountedFree(void* p) { std::free(p); }

}  // namespace

// The replaced operator new allocates with malloc, so free is the right match;
// GCC cannot see that and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

using namespace engine;

class ContactCounter : public Component {
public:
    int64_t* begins = nullptr;
    int64_t* ends = nullptr;
    void OnTriggerEnter(Entity&) override { ++*begins; }
    void OnTriggerExit(Entity&) override { ++*ends; }
};

struct Arena {
    Runtime runtime;
    PhysicsWorld physics{runtime};
    int64_t begins = 0, ends = 0;

    Arena() {
        runtime.Provide(&physics);
        runtime.AddSystem(&physics);
        Scene& s = runtime.GetScene();
        s.BeginBuild("Bench");
        auto box = [&](const char* name, glm::vec3 pos, glm::vec3 size, bool trigger) -> Entity& {
            Entity& e = s.CreateEntity(name);
            e.SetPosition(pos);
            auto& b = e.Add<BoxCollider>();
            b.size = size;
            b.isTrigger = trigger;
            b.friction = 0.0f;
            b.bounciness = 1.0f;
            return e;
        };
        const float half = 30.0f;
        // The floor takes no bounce (restitution multiplies), the walls all of it.
        box("Floor", {0, -0.5f, 0}, {2 * half, 1, 2 * half}, false).Get<BoxCollider>()->bounciness = 0.0f;
        box("WallE", {half + 0.5f, 1, 0}, {1, 4, 2 * half}, false);
        box("WallW", {-half - 0.5f, 1, 0}, {1, 4, 2 * half}, false);
        box("WallN", {0, 1, half + 0.5f}, {2 * half, 4, 1}, false);
        box("WallS", {0, 1, -half - 0.5f}, {2 * half, 4, 1}, false);
        // 200 trigger volumes on a 20 x 10 grid.
        for (int i = 0; i < 200; ++i) {
            Entity& t = box("Zone", {-28.5f + 3.0f * float(i % 20), 1, -27.0f + 6.0f * float(i / 20)},
                            {1.5f, 2, 1.5f}, true);
            auto& c = t.Add<ContactCounter>();
            c.begins = &begins;
            c.ends = &ends;
        }
        // 500 spheres on a 25 x 20 grid with deterministic diagonal speeds.
        for (int i = 0; i < 500; ++i) {
            Entity& e = s.CreateEntity("Ball");
            e.SetPosition({-28.0f + 2.3f * float(i % 25), 0.3f, -28.0f + 2.9f * float(i / 25)});
            auto& rb = e.Add<RigidBody>();
            rb.angularDrag = 0.0f;
            auto& sphere = e.Add<SphereCollider>();
            sphere.radius = 0.3f;
            sphere.friction = 0.0f;
            sphere.bounciness = 1.0f;
            const float a = 0.7f * float(i);
            rb.SetVelocity({4.0f * std::cos(a), 0.0f, 4.0f * std::sin(a)});
        }
        s.FinishBuild();
    }
    ~Arena() { runtime.Shutdown(); }
};

void BM_PhysicsStep(benchmark::State& state) {
    Arena arena;
    for (int i = 0; i < 500; ++i) arena.physics.PhysicsStep(Runtime::kFixedStep);  // warm: 10 s
    const int64_t begins0 = arena.begins, ends0 = arena.ends;
    const uint64_t alloc0 = allocations.load();
    int64_t steps = 0;
    for (auto _ : state) {
        arena.physics.PhysicsStep(Runtime::kFixedStep);
        ++steps;
    }
    const double n = double(steps);
    state.counters["allocs_per_step"] = double(allocations.load() - alloc0) / n;
    state.counters["begins_per_step"] = double(arena.begins - begins0) / n;
    state.counters["ends_per_step"] = double(arena.ends - ends0) / n;
    state.counters["open_contacts"] = double(arena.physics.OpenContactCount());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// The same arena with 50 kinematic platforms that shrink and grow every step
// (a shrinking platform changes its scale each frame for seconds): the shapes
// are resized in place, so the step allocates nothing.
void BM_RescaleStep(benchmark::State& state) {
    Arena arena;
    Scene& s = arena.runtime.GetScene();
    std::vector<Entity*> platforms;
    for (int i = 0; i < 50; ++i) {
        Entity& e = s.CreateEntity("Platform");
        e.SetPosition({-27.0f + 5.5f * float(i % 10), 0.2f, -24.0f + 12.0f * float(i / 10)});
        auto& rb = e.Add<RigidBody>();
        rb.isKinematic = true;
        e.Add<BoxCollider>().size = {2.0f, 0.4f, 2.0f};
        platforms.push_back(&e);
    }
    int64_t steps = 0;
    auto rescale = [&] {
        const float k = 0.6f + 0.4f * std::cos(0.05f * float(steps));
        for (Entity* e : platforms) e->SetLocalScale({k, 1.0f, k});
    };
    for (int i = 0; i < 100; ++i, ++steps) {
        rescale();
        arena.physics.PhysicsStep(Runtime::kFixedStep);
    }
    const uint64_t alloc0 = allocations.load();
    for (auto _ : state) {
        rescale();
        arena.physics.PhysicsStep(Runtime::kFixedStep);
        ++steps;
    }
    state.counters["allocs_per_step"] = double(allocations.load() - alloc0) / double(state.iterations());
}
BENCHMARK(BM_RescaleStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A ground probe in the same arena.
void BM_Raycast(benchmark::State& state) {
    Arena arena;
    for (int i = 0; i < 50; ++i) arena.physics.PhysicsStep(Runtime::kFixedStep);
    const uint64_t alloc0 = allocations.load();
    int64_t n = 0, hits = 0;
    for (auto _ : state) {
        const float x = -25.0f + float(n % 50);
        hits += arena.physics.Raycast({x, 0.2f, 3.0f}, {0, -1, 0}, 0.3f, kAllLayers);
        ++n;
    }
    state.counters["allocs_per_query"] = double(allocations.load() - alloc0) / double(n);
    state.counters["hit_share"] = double(hits) / double(n);
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

// One sliding move of a character capsule in the same arena.
void BM_MoverMove(benchmark::State& state) {
    Arena arena;
    Scene& s = arena.runtime.GetScene();
    Entity& e = s.CreateEntity("Mover");
    e.SetPosition({0, 1.05f, 0});
    auto& mover = e.Add<CharacterMover>();
    for (int i = 0; i < 50; ++i) arena.physics.PhysicsStep(Runtime::kFixedStep);
    const uint64_t alloc0 = allocations.load();
    int64_t n = 0;
    for (auto _ : state) {
        const float a = 0.05f * float(n++);
        mover.Move({0.1f * std::cos(a), -0.05f, 0.1f * std::sin(a)});
    }
    state.counters["allocs_per_move"] = double(allocations.load() - alloc0) / double(n);
}
BENCHMARK(BM_MoverMove)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Bullet allocates through its own hook: count it too, from the start.
    btAlignedAllocSetCustom(CountedAlloc, CountedFree);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
