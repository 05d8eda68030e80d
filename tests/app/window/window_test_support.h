// What the window tests share: whether a display is there to open windows on,
// and a folder of this run's files, apart from other runs on the machine and
// removed when the tests end.
#pragma once
#include <filesystem>
#include <string>

namespace window_test {

// Whether SDL can open a video display (a virtual X server under CI).
bool DisplayAvailable();

// An empty folder `name` (a relative path) inside this run's folder.
std::filesystem::path TempDir(const std::string& name);

}  // namespace window_test
