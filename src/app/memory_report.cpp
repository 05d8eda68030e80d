/*
 * Turns memory figures into text: a report of several lines and a shorter overlay. GameMemory
 * collects the tallies from a built game; the formatters take those parts and the process figures
 * as plain arguments and keep no state. A figure the system could not supply drops its line or
 * phrase, while the parts are still listed.
 */
#include "app/memory_report.h"

#include <cstdio>

#include "app/game_builder.h"
#include "engine/audio/audio_system.h"
#include "engine/scene/scene.h"

namespace app {
namespace {

double Mebibytes(uint64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

}  // namespace

// Call after GameBuilder::Build, since Audio() dereferences a pointer that is null until then. The
// scene's part comes first, then the sound backend's in the order it reports them.
std::vector<engine::MemoryPart> GameMemory(GameBuilder& game) {
    const engine::Scene& scene = game.Runtime().GetScene();
    std::vector<engine::MemoryPart> parts{{"scene", scene.PoolBytes(), scene.EntityCount(), "entities"}};
    for (engine::MemoryPart& p : game.Audio().Backend().MemoryUse()) parts.push_back(std::move(p));
    return parts;
}

std::string MemoryReportText(const engine::ProcessMemory& process, const std::vector<engine::MemoryPart>& parts) {
    return MemoryReportText(process, {}, parts);
}

// Only the tallies and their sum are unconditional. The lines drawn from the map need its known
// flag, and those on own pages and files need the process figures as well.
std::string MemoryReportText(const engine::ProcessMemory& process, const engine::MemoryMap& map,
                             const std::vector<engine::MemoryPart>& parts) {
    std::string text = "memory: ";
    if (process.known) {
        // The min keeps the remainder at zero when own exceeds resident, where a plain unsigned
        // subtraction would wrap. With 150.2 MiB resident and 70.3 own, the rest reads 79.9.
        text += engine::MebibytesText(process.resident) + " resident (peak " + engine::MebibytesText(process.peak) +
                "), " + engine::MebibytesText(process.own) + " of it the game's own; the rest, " +
                engine::MebibytesText(process.resident - std::min(process.own, process.resident)) +
                ", is mapped files (the program, its libraries, the graphics driver's code)\n";
    } else {
        text += "the system does not say how much this process holds\n";
    }
    char line[512];
    if (process.known && map.known) {
        // The own pages: those the libraries wrote as they were loaded
        // (their relocated tables), the heap (anyone's allocations; some of
        // what it hands out may not be touched yet), stacks and the driver's
        // own mappings.
        std::string most;
        // Left empty when no library page was written, so the sentence reads on without a bracket.
        if (map.mostWritten.written > 0)
            most = " (" + map.mostWritten.name + " " + engine::MebibytesText(map.mostWritten.written) + ")";
        std::snprintf(line, sizeof line, "  %-16s %s written in libraries%s; the heap hands out %s\n", "own pages",
                      engine::MebibytesText(map.filesWritten).c_str(), most.c_str(),
                      engine::MebibytesText(map.heapInUse).c_str());
        text += line;
        std::string files;
        for (const engine::MappedFile& f : map.largestFiles)
            files += (files.empty() ? "" : ", ") + f.name + " " + engine::MebibytesText(f.resident);
        if (!files.empty()) {
            std::snprintf(line, sizeof line, "  %-16s %s\n", "files", files.c_str());
            text += line;
        }
    }
    // A plain sum: memory that two parts both counted would be in it twice and shrink the
    // remainder below.
    uint64_t sum = 0;
    for (const engine::MemoryPart& p : parts) {
        sum += p.bytes;
        std::snprintf(line, sizeof line, "  %-16s %9.1f MiB %6zu  %s\n", p.name.c_str(), Mebibytes(p.bytes), p.count,
                      p.detail.c_str());
        text += line;
    }
    std::snprintf(line, sizeof line, "  %-16s %9.1f MiB\n", "tallied", Mebibytes(sum));
    text += line;
    // On a software renderer the pictures and targets are on the heap too;
    // what the tallies do not name is the driver's and the libraries' own.
    if (map.known && map.heapInUse > sum) {
        // The condition above also keeps this unsigned difference from wrapping. A heap of 35.1
        // MiB with 16.0 tallied gives 19.1.
        std::snprintf(line, sizeof line,
                      "  %-16s %9.1f MiB         the heap beyond the tallies: the graphics driver's (compiled "
                      "shaders, window buffers), the libraries' (fonts, physics pools)\n",
                      "heap, the rest", Mebibytes(map.heapInUse - sum));
        text += line;
    }
    return text;
}

std::string MemoryOverlayText(const engine::ProcessMemory& process, const std::vector<engine::MemoryPart>& parts) {
    char line[96];
    std::string text = "memory";
    if (process.known) {
        std::snprintf(line, sizeof line, " %.0f MiB (own %.0f MiB)", Mebibytes(process.resident),
                      Mebibytes(process.own));
        text += line;
    }
    // Position on the current line, cycling 0, 1, 2. Zero starts a new line, so with four parts
    // shown the fourth begins the second line.
    int onLine = 0;
    for (const engine::MemoryPart& p : parts) {
        // Skipped before counting, so an empty part leaves no gap. The test is on bytes, so a part
        // of 10,000 bytes still shows, as 0.0.
        if (p.bytes == 0) continue;
        const std::string name = p.name == "render targets" ? "targets" : p.name;
        std::snprintf(line, sizeof line, "%s%s %.1f", onLine == 0 ? "\n" : "  ", name.c_str(), Mebibytes(p.bytes));
        text += line;
        onLine = (onLine + 1) % 3;
    }
    return text;
}

}  // namespace app
