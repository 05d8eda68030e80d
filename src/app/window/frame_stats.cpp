/*
 * Formats one frame's timings as overlay text and, separately, as rows of a tab-separated log,
 * whose write errors are reported when it is closed.
 */
#include "app/window/frame_stats.h"

#include <cerrno>
#include <cstring>

namespace app {

std::string FrameOverlayText(const FrameStats& s) {
    char buf[512];
    // A frame time of 0 shows 0 fps instead of dividing by zero; 16.7 ms gives 59.9, shown as 60.
    const double fps = s.frameMs > 0.0 ? 1000.0 / s.frameMs : 0.0;
    std::snprintf(buf, sizeof buf,
                  "frame %.1f ms (%.0f fps)\ninput %.2f  logic %.2f  physics %.2f\nanimation %.2f  rendering %.2f "
                  "ms\n%zu draw calls  %zu entities",
                  s.frameMs, fps, s.input, s.logic, s.physics, s.animation, s.rendering, s.drawCalls, s.entities);
    std::string text = buf;
    // Appended outside `buf`, so its 512 bytes do not limit these lines.
    if (!s.quality.empty()) text += "\n" + s.quality;
    if (!s.memory.empty()) text += "\n" + s.memory;
    return text;
}

FrameLog::~FrameLog() {
    // A destructor cannot report failure; call Close first to learn of one.
    std::string ignored;
    Close(ignored);
}

bool FrameLog::Open(const std::string& path, std::string& error) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write the frame log \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    std::fputs("frame\tframe_ms\tinput_ms\tlogic_ms\tphysics_ms\tanimation_ms\trendering_ms\tdraw_calls\tentities\tquality_rung\n",
               file_);
    return true;
}

void FrameLog::Write(const FrameStats& s) {
    if (!file_) return;
    // Same column order as the header in Open; change both together.
    std::fprintf(file_, "%lld\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%zu\t%zu\t%d\n",
                 static_cast<long long>(s.frame), s.frameMs, s.input, s.logic, s.physics, s.animation, s.rendering,
                 s.drawCalls, s.entities, s.qualityRung);
}

bool FrameLog::Close(std::string& error) {
    if (!file_) return true;
    // Read before fclose ends the stream; fclose can itself fail while flushing buffered rows.
    const bool bad = std::ferror(file_) != 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (bad || !closed) {
        error = "the frame log \"" + path_ + "\" could not be written in full";
        return false;
    }
    return true;
}

}  // namespace app
