// Scene and prefab files: the input is read as a scene file that may place a
// few shipped prefabs, and as a prefab file that a scene places. Every outcome must
// be a clean load or a list of problems.
#include <filesystem>

#include "app/runner.h"
#include "engine/assets/assets.h"
#include "engine/scene/runtime.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    static engine::Runtime runtime;
    static const bool ready = [] {
        app::RegisterAllComponents(runtime.Registry());
        // Two small shipped prefabs beside the input (a whole level kit per
        // input would make the fuzzer crawl); other names are missing prefabs.
        std::error_code ec;
        fs::create_directories(fs::path(fuzz::WorkDir()) / "prefabs", ec);
        for (const char* prefab : {"Crystal.json", "Checkpoint.json", "Spikes.json"})
            fs::copy_file(fs::path(SHARDHOP_ASSET_DIR "/prefabs") / prefab,
                          fs::path(fuzz::WorkDir()) / "prefabs" / prefab, fs::copy_options::overwrite_existing, ec);
        for (const char* dir : {"anim", "sounds", "music", "textures"})
            fs::create_directory_symlink(fs::path(SHARDHOP_ASSET_DIR) / dir, fs::path(fuzz::WorkDir()) / dir, ec);
        fuzz::WriteInput("scenes/Placer.json",
                         reinterpret_cast<const uint8_t*>("{\"entities\": [{\"prefab\": \"FuzzPrefab\"}]}"), 41);
        return true;
    }();
    (void)ready;
    static const engine::SceneChecks checks = app::AllSceneChecks(fuzz::WorkDir());
    fuzz::WriteInput("scenes/Fuzz.json", data, size);
    fuzz::WriteInput("prefabs/FuzzPrefab.json", data, size);
    for (const char* scene : {"Fuzz", "Placer"}) {
        try {
            engine::ValidateScene(fuzz::WorkDir(), scene, runtime.Registry(), checks);
        } catch (const engine::AssetError&) {
            // A problem report is the expected answer to a bad file.
        }
    }
    return 0;
}
