// The trace: JSON Lines of everything observable in a run, one event a line,
// each with "frame", "t" (game clock) and "ev". Engine modules emit events;
// with no output attached, emitting costs one branch.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

namespace engine {

class GameClock;

// Appends `text` to `out` as a JSON string literal, quotes included.
void AppendJsonString(std::string& out, std::string_view text);

class Trace {
public:
    class Event {
    public:
        explicit Event(Trace* trace, std::string_view ev);
        Event(const Event&) = delete;
        Event& operator=(const Event&) = delete;
        ~Event();

        Event& Str(std::string_view key, std::string_view value);
        Event& Int(std::string_view key, int64_t value);
        Event& Num(std::string_view key, double value);
        Event& Bool(std::string_view key, bool value);
        Event& Vec(std::string_view key, const glm::vec3& v);

    private:
        void Key(std::string_view key);
        Trace* trace_;
    };

    explicit Trace(const GameClock& clock) : clock_(clock) {}
    ~Trace();

    // Writes to `file` (not owned, not closed) from now on.
    void Attach(std::FILE* file) { file_ = file; }
    // Opens `path` for writing; false if it cannot be created.
    bool Open(const std::string& path);
    bool Enabled() const { return file_ != nullptr; }
    // False when anything written so far failed to reach the output (a full
    // disk, /dev/full); true without an output.
    bool Flush();

    Event Emit(std::string_view ev) { return Event(file_ ? this : nullptr, ev); }

private:
    friend class Event;
    const GameClock& clock_;
    std::FILE* file_ = nullptr;
    bool owned_ = false;
    std::string line_;
};

}  // namespace engine
