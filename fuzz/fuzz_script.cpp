// Headless scripts: parsed, and when the grammar holds, played for a fifth of
// a second of game time on a small scene through the whole headless runner.
#include <cstdio>
#include <string>
#include <string_view>

#include "app/app.h"
#include "app/script.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "fuzz_support.h"

namespace {

// Two entities a script can name, warp and probe; nothing read from files.
class SmallScenes : public engine::SceneSource {
public:
    void Build(engine::Scene& scene, const std::string&) override {
        scene.CreateEntity("Hero");
        scene.CreateEntity("Goal").SetTag("Finish");
    }
    bool Exists(const std::string& name) const override { return name == "Small"; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    app::Script script = app::ParseScript(text);
    if (!script.errors.empty()) return 0;
    const std::string path = fuzz::WriteInput("script.txt", data, size);
    SmallScenes scenes;
    app::HeadlessHooks hooks;
    hooks.sceneSource = &scenes;
    static std::FILE* sink = std::fopen("/dev/null", "w");
    app::Main({"--headless", "--scene", "Small", "--script", path, "--seconds", "0.2", "--trace", "-",
               "--dump-store"},
              sink, sink, hooks);
    return 0;
}
