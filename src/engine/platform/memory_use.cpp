#include "engine/platform/memory_use.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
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
        if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ':') continue;
        line.remove_prefix(key.size() + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        uint64_t kib = 0;
        auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), kib);
        if (ec != std::errc() || line.substr(static_cast<size_t>(ptr - line.data())) != " kB") return false;
        bytes = kib * 1024;
        return true;
    }
    return false;
}

}  // namespace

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
