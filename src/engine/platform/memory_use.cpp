/*
 * Measures the process's memory by reading Linux's text reports about it, and works out picture
 * sizes and readable byte counts for such figures. The two readers load a /proc file whole and
 * hand it to a parser that works on text alone, so the parsing needs no live process. Both parsers
 * take their numbers from one helper for "Key: N kB" lines. The memory map parser also carries
 * state from line to line, since a mapping's figures follow its header.
 */
#include "engine/platform/memory_use.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#if defined(__EMSCRIPTEN__)
#include <emscripten/heap.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {
namespace {

// The value of a "Key:   1234 kB" line, in bytes; false when absent.
bool StatusBytes(std::string_view status, std::string_view key, uint64_t& bytes) {
    for (size_t at = 0; at < status.size();) {
        const size_t end = std::min(status.find('\n', at), status.size());
        std::string_view line = status.substr(at, end - at);
        at = end + 1;
        // The colon must come right after the key, so "Rss" does not match a line such as
        // "RssAnon: 12 kB". The length test comes first because it keeps the index into the line
        // in range.
        if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ':') continue;
        line.remove_prefix(key.size() + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        uint64_t kib = 0;
        auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), kib);
        // A matching line without digits, or with anything but " kB" after them, ends the search,
        // and `bytes` keeps the caller's value.
        if (ec != std::errc() || line.substr(static_cast<size_t>(ptr - line.data())) != " kB") return false;
        bytes = kib * 1024;
        return true;
    }
    return false;
}

// A mapping's header: "start-end perms offset device inode   name", the name
// absent for anonymous memory. False when `line` is not a header.
bool MappingName(std::string_view line, std::string_view& name) {
    size_t at = 0;
    const auto hex = [&](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    while (at < line.size() && hex(line[at])) ++at;
    // Only lowercase hex counts, so detail lines such as "Rss:" or "Anonymous:" stop at their
    // capital and are not taken for headers.
    if (at == 0 || at >= line.size() || line[at] != '-') return false;
    // Five fields, then the name after the spaces.
    for (int field = 0; field < 5; ++field) {
        while (at < line.size() && line[at] != ' ') ++at;
        while (at < line.size() && line[at] == ' ') ++at;
    }
    name = line.substr(std::min(at, line.size()));
    return true;
}

// A file's mapping, not the heap, a stack, shared memory or anonymous pages.
bool IsFile(std::string_view name) {
    if (name.empty() || name.front() != '/') return false;
    // These paths start with a slash too, but stand for shared memory or devices.
    return name.substr(0, 5) != "/SYSV" && name.substr(0, 7) != "/memfd:" && name.substr(0, 5) != "/dev/";
}

}  // namespace

MemoryMap ParseMemoryMap(std::string_view smaps) {
    MemoryMap map;
    std::map<std::string, MappedFile> files;
    // The mapping read now: its file (empty for any other memory), its
    // resident and written bytes.
    std::string file;
    uint64_t rss = 0, written = 0;
    const auto count = [&]() {
        if (!file.empty()) {
            // Keyed by name without folder, so the several mappings of one library add up in a
            // single entry.
            MappedFile& f = files[file];
            f.name = file;
            // Written pages are part of Rss, so they are taken out here: Rss 100 kB with 40 kB
            // written gives 60 and 40. The min keeps the unsigned difference from wrapping.
            f.resident += rss - std::min(rss, written);
            f.written += written;
        }
        file.clear();
        rss = written = 0;
    };
    for (size_t at = 0; at < smaps.size();) {
        const size_t end = std::min(smaps.find('\n', at), smaps.size());
        const std::string_view line = smaps.substr(at, end - at);
        at = end + 1;
        std::string_view name;
        if (MappingName(line, name)) {
            count();
            map.known = true;
            if (IsFile(name)) file = std::string(name.substr(name.rfind('/') + 1));
            continue;
        }
        uint64_t bytes = 0;
        if (StatusBytes(line, "Rss", bytes)) rss = bytes;
        if (StatusBytes(line, "Anonymous", bytes)) written = bytes;
    }
    // A mapping is otherwise counted when the next header arrives, so the last one needs this
    // call.
    count();
    std::vector<MappedFile> all;
    for (auto& [name, f] : files) {
        map.filesWritten += f.written;
        if (f.written > map.mostWritten.written) map.mostWritten = f;
        all.push_back(f);
    }
    // Equal sizes are ordered by name, which keeps the report's order stable.
    std::sort(all.begin(), all.end(), [](const MappedFile& x, const MappedFile& y) {
        return x.resident != y.resident ? x.resident > y.resident : x.name < y.name;
    });
    all.resize(std::min<size_t>(all.size(), 3));
    map.largestFiles = std::move(all);
    return map;
}

MemoryMap ReadMemoryMap() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    std::ifstream file("/proc/self/smaps");
    if (!file) return {};
    std::ostringstream text;
    text << file.rdbuf();
    MemoryMap map = ParseMemoryMap(text.str());
#if defined(__GLIBC__)
    const struct mallinfo2 heap = mallinfo2();
    // Adds the blocks the allocator mapped separately, which `uordblks` leaves out.
    map.heapInUse = heap.uordblks + heap.hblkhd;
#endif
    return map;
#else
    return {};
#endif
}

ProcessMemory ParseProcessStatus(std::string_view status) {
    ProcessMemory m;
    if (!StatusBytes(status, "VmRSS", m.resident)) return m;
    m.known = true;
    if (!StatusBytes(status, "VmHWM", m.peak)) m.peak = m.resident;
    // Older kernels do not split the resident pages; then all count as own.
    if (!StatusBytes(status, "RssAnon", m.own)) m.own = m.resident;
    return m;
}

ProcessMemory ReadProcessMemory() {
#if defined(__EMSCRIPTEN__)
    // The browser build's memory is its one heap, which only grows.
    ProcessMemory m;
    m.known = true;
    m.resident = m.peak = m.own = emscripten_get_heap_size();
    return m;
#elif defined(__linux__)
    std::ifstream file("/proc/self/status");
    if (!file) return {};
    std::ostringstream text;
    text << file.rdbuf();
    return ParseProcessStatus(text.str());
#else
    return {};
#endif
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

size_t PictureBytes(int width, int height, bool mipmaps) {
    size_t bytes = 0;
    // Sides below 1 count as 1, and a side that reaches 1 stays there while the other halves. With
    // mipmaps, 4x2 gives 8 + 2 + 1 = 11 pixels, or 44 bytes.
    for (int w = std::max(width, 1), h = std::max(height, 1);; w = std::max(w / 2, 1), h = std::max(h / 2, 1)) {
        bytes += static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
        if (!mipmaps || (w == 1 && h == 1)) break;
    }
    return bytes;
}

std::string MebibytesText(uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

}  // namespace engine
