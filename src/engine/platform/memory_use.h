// What the game holds in memory: the process as the system counts it
// (resident pages, their peak, and how much of them is the game's own rather
// than mapped files such as libraries and the graphics driver's code), and
// the engine's own tallies of what it made (pictures, render targets, sounds,
// the scene), each kept by the part that owns the memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One line of the tallies: `bytes` held for `count` things ("textures",
// 23 MiB, 56 pictures), with a few words of detail ("4 samples, 1280x720").
struct MemoryPart {
    std::string name;
    size_t bytes = 0;
    size_t count = 0;
    std::string detail;
};

struct ProcessMemory {
    bool known = false;     // false where the system does not say
    uint64_t resident = 0;  // bytes in memory now
    uint64_t peak = 0;      // the most resident at once so far
    // Of `resident`: pages of the process's own (heap, stacks, the driver's
    // buffers), not pages of mapped files, which the system can drop and
    // read again.
    uint64_t own = 0;
};

// Where the resident pages are, from the process's map of its memory: the
// heap in use, the pages of files the process wrote (a library's relocated
// tables and data: the game's own pages though they belong to a file), and
// the mapped files that hold the most pages.
struct MappedFile {
    std::string name;       // the file's name, without its folder
    uint64_t resident = 0;  // bytes of the file's own pages in memory
    uint64_t written = 0;   // bytes of pages written (own, counted in `own`)
};
struct MemoryMap {
    bool known = false;  // false where the system does not say
    // Bytes handed out by the C library's allocator now, to anyone: the
    // game, the graphics driver (its textures and targets on a software
    // renderer, its compiled shaders), the libraries. 0 where unknown.
    uint64_t heapInUse = 0;
    // Bytes of written pages in mappings of files, all files together.
    uint64_t filesWritten = 0;
    // The file whose written pages are most, and the three holding the most
    // pages of their own, most first.
    MappedFile mostWritten;
    std::vector<MappedFile> largestFiles;
};

// The process's own figures (/proc/self/status on Linux, the heap of the
// browser build); `known` false elsewhere.
ProcessMemory ReadProcessMemory();
// The same from the text of a /proc/PID/status file; `known` false when it
// lacks the resident size.
ProcessMemory ParseProcessStatus(std::string_view status);

// The map of this process (/proc/self/smaps on Linux, with the allocator's
// count of the heap in use); `known` false elsewhere. Reads a line for every
// mapping: for a report, not for every frame.
MemoryMap ReadMemoryMap();
// The same from the text of a /proc/PID/smaps file (`heapInUse` left 0);
// `known` false when it holds no mapping.
MemoryMap ParseMemoryMap(std::string_view smaps);

// Hands the pages that freed memory left in the heap back to the system
// (the C library keeps them for the next allocation otherwise, so a scene's
// pictures or a render target given up would still count as resident).
// Costs a walk over the heap: for after a scene change, not every frame.
void ReturnFreedMemory();

// Bytes of an RGBA8 picture of width x height, with its chain of smaller
// copies (down to 1x1) when `mipmaps`.
size_t PictureBytes(int width, int height, bool mipmaps);

// "23.4 MiB"
std::string MebibytesText(uint64_t bytes);

}  // namespace engine
