// ScriptPlayer: runs a parsed script inside a headless run. It is the first
// engine system, so in each frame's input stage it runs every line that is
// due, in file order, before the frame's updates. What a command does is up to
// the ScriptCommandHandler registered for it: each subsystem that takes part
// in scripts (input, buttons, adverts) plugs in its own; a command nobody
// handles is refused before the run starts.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "app/script.h"
#include "engine/scene/runtime.h"
#include "engine/store/store.h"

namespace app {

class ScriptPlayer;

class ScriptCommandHandler {
public:
    virtual ~ScriptCommandHandler() = default;
    // Before the run: "" when the line can run, otherwise the reason it cannot
    // (the run then does not start; exit 2 names the line).
    virtual std::string Check(const ScriptLine& line, const engine::ComponentRegistry& registry) const {
        return {};
    }
    // At the line's time. `player` reports misses, failures and quit.
    virtual void Run(const ScriptLine& line, ScriptPlayer& player) = 0;
};

class ScriptPlayer : public engine::EngineSystem {
public:
    ScriptPlayer(engine::Runtime& runtime, Script script);

    // With the run's frame rate set, a line at time T runs in frame
    // ceil(T * fps) (at least frame 1), however long the run; without it, in
    // the first frame whose clock has reached T.
    void SetFrameRate(int32_t fps) { fps_ = fps; }
    // The frame a line at `time` runs in at `fps` frames per second.
    static int64_t DueFrame(double time, int32_t fps);

    // `handler` (not owned) runs every line of command `c`.
    void SetHandler(ScriptCommand c, ScriptCommandHandler* handler);
    // Every problem that keeps the script from running: a command nobody
    // handles, or a line its handler refuses. Empty when it can run.
    std::vector<ScriptError> Check() const;

    // `store set` and `ads` lines at time 0, before the first scene loads, so
    // the scene's creation callbacks read what they prepared.
    void RunBeforeLoad();
    // Lines that are due at this frame's clock, in order.
    void Input() override;

    // For handlers.
    engine::Runtime& GetRuntime() const { return runtime_; }
    // The store the runtime provides.
    engine::KeyValueStore& Store() const { return runtime_.Get<engine::KeyValueStore>(); }
    // The scene entity with that scene-unique name, or null.
    engine::Entity* FindEntity(const std::string& uniqueName) const;
    // A warp or probe target that does not exist now: a "miss" event, and the run goes on.
    void Miss(const ScriptLine& line, const std::string& target);
    // The line cannot be carried out: no further line runs, and the run ends
    // after this frame with exit code 2.
    void Fail(const ScriptLine& line, std::string reason);
    // Ends the run after this frame; later lines do not run.
    void Quit() { quit_ = true; }

    bool Finished() const { return quit_ || failed_; }
    bool Quitted() const { return quit_; }
    bool Failed() const { return failed_; }
    const ScriptError& Failure() const { return failure_; }
    const Script& GetScript() const { return script_; }

private:
    void RunLine(size_t index);
    static bool RunsBeforeLoad(const ScriptLine& line);

    engine::Runtime& runtime_;
    Script script_;
    std::array<ScriptCommandHandler*, kScriptCommandCount> handlers_{};
    std::vector<bool> done_;
    size_t next_ = 0;
    int32_t fps_ = 0;
    bool quit_ = false;
    bool failed_ = false;
    ScriptError failure_;
};

// Why a command has no handler in this build (for the refusal message).
std::string UnhandledCommandReason(ScriptCommand c);

}  // namespace app
