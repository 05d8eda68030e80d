/*
 * Tests for a display by starting and stopping SDL's video subsystem, and hands out emptied
 * folders under one temporary root named after the process id.
 */
#include "window_test_support.h"

#include <SDL.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace window_test {

namespace fs = std::filesystem;

namespace {
fs::path RunFolder() { return fs::temp_directory_path() / ("shardhop_window_tests_" + std::to_string(getpid())); }

class RemoveRunFolder : public ::testing::Environment {
public:
    void TearDown() override {
        std::error_code ec;
        // The error code overload reports a failed removal through `ec` instead of throwing during
        // teardown.
        fs::remove_all(RunFolder(), ec);
    }
};
// GoogleTest takes ownership of the environment, so nothing here may delete it.
const auto* const removeRunFolder = ::testing::AddGlobalTestEnvironment(new RemoveRunFolder);
}  // namespace

bool DisplayAvailable() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

fs::path TempDir(const std::string& name) {
    fs::path p = RunFolder() / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

}  // namespace window_test
