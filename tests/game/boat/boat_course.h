// The boat test course (data/scenes/Level-90.json and its route) beside the
// game's own prefabs, sounds, pictures and animations, as an asset folder the
// app and the scene loader can be pointed at.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace boatfx {

namespace fs = std::filesystem;

// The game's assets with the test course as the only scene and route, made
// once per test program in a folder of its own (two builds' tests may run at
// the same time).
inline fs::path MakeCourseAssets() {
    const fs::path dir = fs::path(::testing::TempDir()) / ("boat_course_assets_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "routes");
    for (const char* sub : {"anim", "fonts", "music", "prefabs", "sounds", "textures"})
        fs::create_directory_symlink(fs::path(SHARDHOP_ASSET_DIR) / sub, dir / sub);
    const fs::path data(SHARDHOP_TEST_DATA);
    fs::create_symlink(data / "scenes" / "Level-90.json", dir / "scenes" / "Level-90.json");
    fs::create_symlink(data / "routes" / "Level-90.route", dir / "routes" / "Level-90.route");
    return dir;
}

inline const fs::path& CourseAssets() {
    static const fs::path dir = MakeCourseAssets();
    return dir;
}

}  // namespace boatfx
