// Loading a large level file, and cloning a cached prefab during play.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/assets.h"

namespace {

// Measures two costs of the asset pipeline: building a whole scene from JSON and cloning one
// prefab that is already read. LevelFiles writes a generated asset tree to a temporary directory,
// a JsonSceneSource reads it back, and the runtime's registry links the type names in the JSON to
// Health and Crystal. Both types must therefore be registered before a scene or prefab is read.
// The tree lasts as long as its LevelFiles object, which each benchmark declares first so that it
// goes last.
struct Health : engine::Component {
    int32_t hp = 3;
    static constexpr std::string_view kTypeName = "Health";
    static void Describe(engine::Schema<Health>& s) { s.Field("hp", &Health::hp); }
};

// Mixes plain values with entity, component and template references and a list, so a load has
// names to resolve as well as numbers to copy.
struct Crystal : engine::Component {
    float spinSpeed = 90.0f;
    glm::vec3 axis{0, 1, 0};
    engine::EntityRef controller;
    engine::ComponentRef<Health> keeper;
    engine::TemplateRef pickupEffect;
    std::vector<engine::EntityRef> neighbours;
    static constexpr std::string_view kTypeName = "Crystal";
    // The names given here are the keys used in the JSON that LevelFiles writes; change both
    // together.
    static void Describe(engine::Schema<Crystal>& s) {
        s.Field("spinSpeed", &Crystal::spinSpeed)
            .Field("axis", &Crystal::axis)
            .Field("controller", &Crystal::controller)
            .Field("keeper", &Crystal::keeper)
            .Field("pickupEffect", &Crystal::pickupEffect)
            .Field("neighbours", &Crystal::neighbours);
    }
};

// A level of `crystals` prefab instances (three entities each), every one
// referring to the controller, its neighbours and an effect prefab.
class LevelFiles {
public:
    explicit LevelFiles(int crystals) {
        // The process id keeps benchmark processes running at the same time out of each other's
        // files.
        root_ = std::filesystem::temp_directory_path() / ("shardhop-bench-assets-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "prefabs");
        Write("prefabs/Sparkle.json", R"({"components": [{"type": "Health", "hp": 1}]})");
        Write("prefabs/Crystal.json", R"({"tag": "Jewel", "components": [
            {"type": "Crystal", "spinSpeed": 120, "axis": [0, 1, 0], "pickupEffect": "Sparkle", "keeper": "Glow"}],
            "children": [{"name": "Glow", "components": ["Health"]}, {"name": "Shadow", "position": [0, -0.5, 0]}]})");
        std::string scene = R"({"entities": [{"name": "GameController", "components": ["Health"]})";
        for (int i = 0; i < crystals; ++i) {
            const std::string n = "C" + std::to_string(i);
            // The neighbours form a ring: with 3 crystals C0 names C1, which comes later in the
            // file, and C2 wraps round to C0. A single crystal names itself.
            const std::string next = "C" + std::to_string((i + 1) % crystals);
            scene += ",\n{\"prefab\": \"Crystal\", \"name\": \"" + n + "\", \"position\": [" + std::to_string(i) +
                     ", 1, 0], \"components\": [{\"type\": \"Crystal\", \"controller\": \"GameController\", "
                     "\"neighbours\": [\"" + next + "\", \"" + next + "/Glow\"]}]}";
        }
        Write("scenes/Level-1.json", scene + "]}");
    }
    ~LevelFiles() {
        // With an error code remove_all reports a failure instead of throwing, which in a
        // destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::string Root() const { return root_.string(); }

private:
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything reads it. The directory must already exist.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }
    std::filesystem::path root_;
};

void BM_LoadLevel(benchmark::State& state) {
    LevelFiles files(static_cast<int>(state.range(0)));
    engine::Runtime runtime;
    runtime.Registry().Register<Health>();
    runtime.Registry().Register<Crystal>();
    engine::JsonSceneSource source(files.Root(), runtime.Registry());
    runtime.SetSceneSource(&source);
    double us = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        runtime.LoadScene("Level-1");
        us += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    }
    // Read once after the loop, since each load builds the same scene: 100 crystals give 3 * 100 +
    // 1 = 301 entities.
    const double entities = static_cast<double>(runtime.GetScene().EntityCount());
    state.counters["entities"] = entities;
    // Flat from 3k to 60k crystals when the load grows linearly.
    state.counters["us_per_entity"] = us / static_cast<double>(state.iterations()) / entities;
}
BENCHMARK(BM_LoadLevel)
    ->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Arg(60000)
    ->Unit(benchmark::kMillisecond);

void BM_ClonePrefab(benchmark::State& state) {
    LevelFiles files(1);
    engine::Runtime runtime;
    runtime.Registry().Register<Health>();
    runtime.Registry().Register<Crystal>();
    engine::JsonSceneSource source(files.Root(), runtime.Registry());
    // Fetched before the loop, so reading the prefab is not timed.
    auto crystal = source.Prefab("Crystal");
    engine::Scene& scene = runtime.GetScene();
    for (auto _ : state) {
        engine::Entity& e = scene.Clone(*crystal, {0, 1, 0});
        // Removing the clone and finishing the frame in each iteration keeps the scene from
        // growing; their cost is part of the result.
        scene.Remove(e);
        scene.FinishFrame();
    }
}
BENCHMARK(BM_ClonePrefab)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
