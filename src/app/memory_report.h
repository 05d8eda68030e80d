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

// The report, one line for the process, then (when the map is known) what
// the own pages are and which files hold the most, then one line a part,
// their sum and the heap beyond it:
//   memory: 150.2 MiB resident (peak 151.0 MiB), 70.3 MiB of it the game's own ...
//     own pages        9.9 MiB written in libraries (libLLVM-15.so.1 8.1 MiB); the heap hands out 35.1 MiB
//     files            libLLVM-15.so.1 49.3 MiB, swrast_dri.so 7.7 MiB, shardhop 2.3 MiB
//     textures          3.4 MiB     10  pictures loaded of 56
//     ...
//     tallied          16.0 MiB
//     heap, the rest   19.1 MiB  ...
std::string MemoryReportText(const engine::ProcessMemory& process, const engine::MemoryMap& map,
                             const std::vector<engine::MemoryPart>& parts);
std::string MemoryReportText(const engine::ProcessMemory& process, const std::vector<engine::MemoryPart>& parts);

// The frame overlay's lines: "memory 150 MiB (own 70 MiB)", then the parts
// that hold any, three a line ("textures 3.4  text 0.4  targets 38.0").
std::string MemoryOverlayText(const engine::ProcessMemory& process, const std::vector<engine::MemoryPart>& parts);

}  // namespace app
