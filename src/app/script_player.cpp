#include "app/script_player.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace app {

namespace {
// A line is due in the first frame whose clock has reached its time; the
// tolerance absorbs the float frame times adding up.
constexpr double kDueTolerance = 1e-6;
}  // namespace

std::string UnhandledCommandReason(ScriptCommand c) {
    switch (c) {
        case ScriptCommand::Stick:
        case ScriptCommand::FixedStick:
        case ScriptCommand::Pointer:
            return std::string("\"") + ScriptCommandName(c) +
                   "\" needs scripted input, which this build does not wire into headless runs yet";
        case ScriptCommand::Tap:
            return "\"tap\" needs the button layer, which this build does not wire into headless runs yet";
        case ScriptCommand::Ads:
            return "\"ads\" needs the scripted advert network, which this build does not wire into headless runs yet";
        default:
            return std::string("\"") + ScriptCommandName(c) + "\" has no handler in this build";
    }
}

ScriptPlayer::ScriptPlayer(engine::Runtime& runtime, Script script)
    : runtime_(runtime), script_(std::move(script)), done_(script_.lines.size(), false) {}

void ScriptPlayer::SetHandler(ScriptCommand c, ScriptCommandHandler* handler) {
    handlers_[static_cast<size_t>(c)] = handler;
}

std::vector<ScriptError> ScriptPlayer::Check() const {
    std::vector<ScriptError> problems;
    for (const ScriptLine& line : script_.lines) {
        const ScriptCommandHandler* h = handlers_[static_cast<size_t>(line.command)];
        std::string reason = h ? h->Check(line, runtime_.Types()) : UnhandledCommandReason(line.command);
        if (!reason.empty()) problems.push_back({line.number, std::move(reason)});
    }
    // Sorted back into file order, as a reader fixes them.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const ScriptError& a, const ScriptError& b) { return a.line < b.line; });
    return problems;
}

bool ScriptPlayer::RunsBeforeLoad(const ScriptLine& line) {
    return line.time == 0.0 && (line.command == ScriptCommand::StoreSet || line.command == ScriptCommand::Ads);
}

void ScriptPlayer::RunBeforeLoad() {
    for (size_t i = 0; i < script_.lines.size() && script_.lines[i].time == 0.0 && !Finished(); ++i)
        if (RunsBeforeLoad(script_.lines[i])) RunLine(i);
}

int64_t ScriptPlayer::DueFrame(double time, int32_t fps) {
    // Frame k ends at k / fps; the tolerance keeps 0.5 s at 60 fps in frame 30.
    double frame = std::ceil(time * fps - kDueTolerance);
    return frame < 1.0 ? 1 : static_cast<int64_t>(frame);
}

void ScriptPlayer::Input() {
    // Counting frames, not summing float frame times, keeps long runs exact.
    const engine::GameClock& clock = runtime_.Clock();
    auto due = [&](const ScriptLine& l) {
        return fps_ > 0 ? DueFrame(l.time, fps_) <= clock.Frame() : l.time <= clock.Time() + kDueTolerance;
    };
    while (next_ < script_.lines.size() && !Finished() && due(script_.lines[next_])) {
        if (!done_[next_]) RunLine(next_);
        ++next_;
    }
}

void ScriptPlayer::RunLine(size_t index) {
    done_[index] = true;
    const ScriptLine& line = script_.lines[index];
    ScriptCommandHandler* h = handlers_[static_cast<size_t>(line.command)];
    // Check() refused the script before the run if this could fail.
    assert(h && "script line without a handler");
    h->Run(line, *this);
}

engine::Entity* ScriptPlayer::FindEntity(const std::string& uniqueName) const {
    engine::Entity* e = runtime_.GetScene().FindByUniqueName(uniqueName);
    return e && !e->IsRemoved() ? e : nullptr;
}

void ScriptPlayer::Miss(const ScriptLine& line, const std::string& target) {
    runtime_.GetTrace().Emit("miss").Int("line", line.number).Str("target", target);
}

void ScriptPlayer::Fail(const ScriptLine& line, std::string reason) {
    if (failed_) return;
    failed_ = true;
    failure_ = {line.number, std::move(reason)};
}

}  // namespace app
