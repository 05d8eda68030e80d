// A throw-away asset folder (scenes/, prefabs/, sounds/) for tests that write
// their own files.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace assets_test {

// Gives a test its own empty asset folder under the system's temporary directory, which Write
// fills and the destructor deletes, so an instance must outlive every read of its files.
class TempAssets {
public:
    TempAssets() {
        static int counter = 0;
        // The process id keeps test processes running side by side apart, the counter several
        // instances in one process.
        root_ = std::filesystem::temp_directory_path() /
                ("shardhop-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root_);
        for (const char* d : {"scenes", "prefabs", "sounds"}) std::filesystem::create_directories(root_ / d);
    }
    ~TempAssets() {
        // With an error_code a failed removal is ignored instead of throwing from the destructor.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // `relative` such as "scenes/Level-1.json".
    void Write(const std::string& relative, const std::string& text) const {
        const auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string Root() const { return root_.string(); }

private:
    std::filesystem::path root_;
};

}  // namespace assets_test
