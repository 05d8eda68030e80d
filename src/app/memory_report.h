// The memory report: what --memory prints when a run ends (headless or in a
// window) and the line F3 shows. The process's own figures come first, then
// the tallies of the parts that hold memory, each kept by its owner: the
// game's (the scene, decoded sounds) here, the renderer's added by the window.
#pragma once
#include <string>
#include <vector>

#include "engine/platform/memory_use.h"

namespace app {

class GameBuilder;

// The game's parts: "scene" (the entities' pool) and the sound backend's.
std::vector<engine::MemoryPart> GameMemory(GameBuilder& game);

// The report, one line for the process and one a part, with their sum:
//   memory: 150.2 MiB resident (peak 151.0 MiB), 70.3 MiB of it the game's own ...
//     textures          3.4 MiB     10  pictures loaded of 56
std::string MemoryReportText(const engine::ProcessMemory& process, const std::vector<engine::MemoryPart>& parts);

// The frame overlay's lines: "memory 150 MiB (own 70 MiB)", then the parts
// that hold any, three a line ("textures 3.4  text 0.4  targets 38.0").
std::string MemoryOverlayText(const engine::ProcessMemory& process, const std::vector<engine::MemoryPart>& parts);

}  // namespace app
