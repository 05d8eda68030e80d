// What the store tests share: a temporary folder per test, a log that keeps
// its lines, and reading a file or a row as another program would.
#pragma once
#include <sqlite3.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/debug_log.h"

namespace fs = std::filesystem;

namespace {

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // A file that is missing or cannot be opened yields an empty string, since the stream iterator
    // is at its end from the start.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Must be created inside a running test, because the folder name is built from the current test
// and the process id. Two of these alive in one test would share a folder, and the second would
// wipe the first one's files.
class TempDir {
public:
    TempDir() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterized tests have slashes in their names, which would otherwise turn into nested
        // folders.
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = fs::temp_directory_path() / ("shardhop_store_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    fs::path operator/(const std::string& name) const { return path_ / name; }
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(path_)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    fs::path path_;
};

struct LogLines {
    engine::DebugLog log;
    std::vector<std::string> lines;
    LogLines() {
        // The sink captures this object's address, so a LogLines must not be copied or moved once
        // built.
        log.AddSink([this](std::string_view l) { lines.emplace_back(l); });
    }
    std::string All() const {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }
};

// Reads one row through a separate connection, as another process would.
inline std::optional<std::string> RawRead(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<std::string> out;
    // Read-only mode also keeps SQLite from creating a missing file; the open fails and the result
    // is nullopt.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM progress WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            // SQLite converts an integer column to text here, so a stored 14 comes back as "14".
            if (sqlite3_step(st) == SQLITE_ROW)
                out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
    }
    // A failed open can still hand out a handle, so it is closed on both paths.
    sqlite3_close(db);
    return out;
}

}  // namespace
