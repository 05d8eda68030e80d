// FrameStats: where a windowed frame's time went - input (events and the
// input stage), logic (components and routines), physics, animation and
// rendering (drawing and the buffer swap) - with its draw calls and the
// scene's entities, and the quality it was drawn at. F3 shows them over the game; --frame-log FILE writes one
// tab-separated line per frame for benchmarks.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace app {

struct FrameStats {
    int64_t frame = 0;
    // Milliseconds.
    double frameMs = 0.0, input = 0.0, logic = 0.0, physics = 0.0, animation = 0.0, rendering = 0.0;
    size_t drawCalls = 0;
    size_t entities = 0;
    // The rung of the quality ladder the frame was drawn at (0: the best),
    // and the overlay's line about it.
    int qualityRung = 0;
    std::string quality;
    // The memory lines under them (MemoryOverlayText), empty when not asked.
    std::string memory;
};

// The overlay's lines ("frame 16.7 ms (60 fps)", then one line per part,
// then the quality line when there is one).
std::string FrameOverlayText(const FrameStats& s);

class FrameLog {
public:
    FrameLog() = default;
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;
    // Creates the file and writes the header; false with the reason.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return file_ != nullptr; }
    void Write(const FrameStats& s);
    // False when a write failed (the disk is full): the reason in `error`.
    bool Close(std::string& error);

private:
    std::FILE* file_ = nullptr;
    std::string path_;
};

}  // namespace app
