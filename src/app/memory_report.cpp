#include "app/memory_report.h"

#include <cstdio>

#include "app/game_builder.h"
#include "engine/audio/audio_system.h"
#include "engine/scene/scene.h"

namespace app {
namespace {

double Mebibytes(uint64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

}  // namespace

std::vector<engine::MemoryPart> GameMemory(GameBuilder& game) {
    const engine::Scene& scene = game.Runtime().GetScene();
    std::vector<engine::MemoryPart> parts{{"scene", scene.PoolBytes(), scene.EntityCount(), "entities"}};
    for (engine::MemoryPart& p : game.Audio().Backend().MemoryUse()) parts.push_back(std::move(p));
    return parts;
}

std::string MemoryReportText(const engine::ProcessMemory& process, const std::vector<engine::MemoryPart>& parts) {
    std::string text = "memory: ";
    if (process.known) {
        text += engine::MebibytesText(process.resident) + " resident (peak " + engine::MebibytesText(process.peak) +
                "), " + engine::MebibytesText(process.own) + " of it the game's own; the rest, " +
                engine::MebibytesText(process.resident - std::min(process.own, process.resident)) +
                ", is mapped files (the program, its libraries, the graphics driver's code)\n";
    } else {
        text += "the system does not say how much this process holds\n";
    }
    uint64_t sum = 0;
    char line[256];
    for (const engine::MemoryPart& p : parts) {
        sum += p.bytes;
        std::snprintf(line, sizeof line, "  %-16s %9.1f MiB %6zu  %s\n", p.name.c_str(), Mebibytes(p.bytes), p.count,
                      p.detail.c_str());
        text += line;
    }
    std::snprintf(line, sizeof line, "  %-16s %9.1f MiB\n", "tallied", Mebibytes(sum));
    return text + line;
}

std::string MemoryOverlayText(const engine::ProcessMemory& process, const std::vector<engine::MemoryPart>& parts) {
    char line[96];
    std::string text = "memory";
    if (process.known) {
        std::snprintf(line, sizeof line, " %.0f MiB (own %.0f MiB)", Mebibytes(process.resident),
                      Mebibytes(process.own));
        text += line;
    }
    int onLine = 0;
    for (const engine::MemoryPart& p : parts) {
        if (p.bytes == 0) continue;
        const std::string name = p.name == "render targets" ? "targets" : p.name;
        std::snprintf(line, sizeof line, "%s%s %.1f", onLine == 0 ? "\n" : "  ", name.c_str(), Mebibytes(p.bytes));
        text += line;
        onLine = (onLine + 1) % 3;
    }
    return text;
}

}  // namespace app
