#include "app/window/input_recorder.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <variant>

#include "app/options.h"
#include "app/script.h"
#include "app/script_player.h"
#include "engine/platform/bounded_input.h"
#include "engine/scene/entity.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// Paths are the player's own: quoted whole (up to a long path's length),
// control bytes shown as ?.
std::string Quoted(const std::string& s) { return "\"" + engine::Excerpt(s, 4096) + "\""; }

// A float written so that reading it back as a double and narrowing it
// gives the same float.
std::string Axis(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v == 0.0f ? 0.0f : v));
    return buf;
}

// The one line `text` parses to, or the reason it does not.
std::string ParsesAsOneLine(const std::string& text, ScriptLine& parsed) {
    Script s = ParseScript(text);
    if (!s.errors.empty()) return s.errors.front().reason;
    if (s.lines.size() != 1) return "it is not one line";
    parsed = s.lines.front();
    return {};
}

}  // namespace

std::string ScriptTimeOfFrame(int64_t frame, int32_t fps) {
    const double exact = static_cast<double>(frame) / fps;
    char buf[48];
    // Any time in ((frame - 1) / fps, frame / fps] runs in `frame`: cut the
    // exact time short at the fewest decimals that stay inside.
    for (int digits = 0; digits <= 9; ++digits) {
        const double scale = std::pow(10.0, digits);
        const double t = std::floor(exact * scale + 1e-7) / scale;
        std::snprintf(buf, sizeof buf, "%.*f", digits, t);
        double back = 0.0;
        std::from_chars(buf, buf + std::strlen(buf), back);
        // Never 0: store and ads lines at time 0 run before the scene loads.
        if (back > 0.0 && ScriptPlayer::DueFrame(back, fps) == frame) return buf;
    }
    std::snprintf(buf, sizeof buf, "%.17g", exact);
    return buf;
}

std::string ScriptWord(std::string_view word) {
    bool plain = !word.empty() && word.front() != '#';
    for (char c : word)
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == '"') plain = false;
    if (plain) return std::string(word);
    std::string out = "\"";
    for (char c : word) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

InputRecorder::~InputRecorder() {
    if (!file_) return;
    std::fclose(file_);
    // Nothing was recorded: the run ended before it began. (A recording that
    // began and was never ended keeps its FILE.part.)
    if (!started_) std::remove(partPath_.c_str());
}

bool InputRecorder::Open(const std::string& path, std::string& error) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (fs::exists(st) && !fs::is_regular_file(st)) {
        error = "the recording " + Quoted(path) + " is not a file (a folder, a device or a pipe); name a file to record to";
        return false;
    }
    if (fs::exists(st) && ::access(path.c_str(), W_OK) != 0) {
        error = "the recording " + Quoted(path) + " is read-only; it is left as it was";
        return false;
    }
    const std::string part = path + ".part";
    if (fs::exists(fs::symlink_status(part, ec))) {
        error = Quoted(part) + " is in the way (an earlier recording that did not end?); move or remove it";
        return false;
    }
    // "x": never write into a file that appeared in the meantime.
    std::FILE* f = std::fopen(part.c_str(), "wx");
    if (!f) {
        error = "cannot record to " + Quoted(path) + ": " + std::strerror(errno);
        return false;
    }
    file_ = f;
    path_ = path;
    partPath_ = part;
    return true;
}

bool InputRecorder::Begin(const RecordingStart& start, const engine::KeyValueStore& store,
                          engine::Runtime& runtime, engine::Ui& ui, const engine::InputState& input,
                          std::string& error) {
    if (!file_) {
        error = "the recording is not open";
        return false;
    }
    start_ = start;
    std::string text = "# Shardhop recording: a window's play, frame by frame (lines at frame / " +
                       std::to_string(start.fps) + " s).\n# Replay: shardhop --headless --scene " +
                       ScriptWord(start.scene) + " --fps " + std::to_string(start.fps) + " --seed " +
                       std::to_string(start.seed) + " --script " + ScriptWord(path_) + "\n";
    size_t lines = 0;
    for (const auto& [key, value] : store.All()) {
        std::string line = "0 store set " + ScriptWord(key);
        if (const int32_t* i = std::get_if<int32_t>(&value))
            line += " int " + std::to_string(*i);
        else
            line += " text " + ScriptWord(std::get<std::string>(value));
        ScriptLine parsed;
        std::string why = line.find('\n') != std::string::npos ? "a script line holds no line break"
                                                                  : ParsesAsOneLine(line, parsed);
        if (why.empty() && (parsed.command != ScriptCommand::StoreSet || parsed.key != key || parsed.value != value))
            why = "it reads back as another value";
        if (why.empty() && ++lines + 1 > kMaxScriptLines) why = "the store has more keys than a script holds";
        if (!why.empty()) {
            error = "cannot record: the store key " + Quoted(key) + " cannot be written as a script line (" + why + ")";
            break;
        }
        text += line + "\n";
    }
    if (error.empty() && text.size() > engine::kMaxScriptBytes / 2)
        error = "cannot record: the store's keys alone fill more than half of what a script holds";
    if (error.empty()) {
        std::fputs(text.c_str(), file_);
        if (std::fflush(file_) != 0) error = "cannot write the recording " + Quoted(path_) + ": " + std::strerror(errno);
    }
    if (!error.empty()) {
        std::fclose(file_);
        file_ = nullptr;
        std::remove(partPath_.c_str());
        return false;
    }
    runtime_ = &runtime;
    input_ = &input;
    ui_ = &ui;
    ui.SetInputListener(this);
    commandLines_ = lines;
    bytes_ = text.size();
    started_ = true;
    return true;
}

void InputRecorder::Line(int64_t frame, const std::string& command) {
    frameText_ += ScriptTimeOfFrame(frame, start_.fps);
    frameText_ += ' ';
    frameText_ += command;
    frameText_ += '\n';
    ++frameLines_;
}

void InputRecorder::InputTaken(const engine::Ui& ui, std::span<const engine::ComponentRef<engine::Button>> presses) {
    if (!Recording()) return;
    const int64_t frame = runtime_->Clock().Frame();
    frameText_.clear();
    frameLines_ = 0;

    // The value the frame's joysticks read: the one a finger holds, else
    // the held value of the control, which every other stick of it reads.
    glm::vec2 steer = input_->Stick(engine::StickControl::Steer);
    glm::vec2 second = input_->Stick(engine::StickControl::Second);
    bool steerHeld = false, secondHeld = false;
    for (const engine::Joystick* j : ui.VisibleJoysticks()) {
        if (!j->IsHeld()) continue;
        bool& held = j->Control() == engine::StickControl::Steer ? steerHeld : secondHeld;
        if (held) continue;
        held = true;
        (j->Control() == engine::StickControl::Steer ? steer : second) = j->Direction();
    }
    if (steer != steer_) Line(frame, "stick " + Axis(steer.x) + " " + Axis(steer.y));
    if (second != second_) Line(frame, "fixedstick " + Axis(second.x) + " " + Axis(second.y));

    // Down and up in one frame: which came first shows in what is held now.
    const bool down = ui.PrimaryDown(), up = ui.PrimaryUp();
    if (down && up && ui.PrimaryHeld()) {
        Line(frame, "pointer up");
        Line(frame, "pointer down");
    } else {
        if (down) Line(frame, "pointer down");
        if (up) Line(frame, "pointer up");
    }

    std::string stopReason;
    for (const engine::ComponentRef<engine::Button>& ref : presses) {
        const engine::Button* b = ref.Get();
        // A press of a button bound to nothing does nothing (and a tap of it
        // would stop the replay).
        if (!b || !b->IsBound() || !b->TargetCreated()) continue;
        const std::string& name = b->GetEntity().UniqueName();
        const std::string command = "tap " + ScriptWord(name);
        ScriptLine parsed;
        std::string why = ParsesAsOneLine(ScriptTimeOfFrame(frame, start_.fps) + " " + command, parsed);
        if (why.empty() && parsed.entity != name) why = "it reads back as another name";
        if (!why.empty()) {
            stopReason = "the button " + Quoted(name) + " cannot be named in a script line (" + why + ")";
            break;
        }
        Line(frame, command);
    }

    // Room for this frame's lines and a quit after them?
    const std::string quitAfter = ScriptTimeOfFrame(frame, start_.fps) + " quit\n";
    if (stopReason.empty() && static_cast<double>(frame) / start_.fps > kMaxRunSeconds)
        stopReason = "a script holds at most one day of game time";
    if (stopReason.empty() && (commandLines_ + frameLines_ + 1 > kMaxScriptLines ||
                               bytes_ + frameText_.size() + quitAfter.size() > engine::kMaxScriptBytes))
        stopReason = "a script holds at most " + std::to_string(kMaxScriptLines) + " command lines in 2 MiB";
    if (!stopReason.empty()) {
        End(frame - 1, stopReason);
        return;
    }
    if (frameLines_ == 0) return;
    steer_ = steer;
    second_ = second;
    commandLines_ += frameLines_;
    bytes_ += frameText_.size();
    std::fwrite(frameText_.data(), 1, frameText_.size(), file_);
    // Flushed at once: a game that is killed leaves every frame so far.
    if (std::fflush(file_) != 0) End(frame, "");
}

bool InputRecorder::Stop(const std::string& reason) {
    if (!file_ || !started_) return saved_;
    return End(runtime_->Clock().Frame(), reason);
}

bool InputRecorder::Finish() {
    if (!file_ || !started_) return saved_;
    return End(runtime_->Clock().Frame(), "");
}

bool InputRecorder::End(int64_t lastFrame, const std::string& reason) {
    lastFrame_ = std::max<int64_t>(lastFrame, 0);
    // A quit at the first frame's time also ends a replay of no frame after
    // its first.
    const std::string quit = ScriptTimeOfFrame(std::max<int64_t>(lastFrame_, 1), start_.fps) + " quit\n";
    std::fputs(quit.c_str(), file_);
    int error = std::ferror(file_) ? EIO : 0;
    if (std::fflush(file_) != 0 && !error) error = errno;
    if (std::fclose(file_) != 0 && !error) error = errno;
    file_ = nullptr;
    if (ui_) ui_->SetInputListener(nullptr);
    ui_ = nullptr;
    if (!error && std::rename(partPath_.c_str(), path_.c_str()) != 0) error = errno;
    saved_ = error == 0;
    if (!saved_) {
        std::fprintf(err_, "shardhop: cannot write the recording %s: %s; what was written is in %s and %s is as it was\n",
                     Quoted(path_).c_str(), std::strerror(error), Quoted(partPath_).c_str(), Quoted(path_).c_str());
        return false;
    }
    if (!reason.empty())
        std::fprintf(err_, "shardhop: the recording ends after frame %lld: %s\n", static_cast<long long>(lastFrame_),
                     reason.c_str());
    std::fprintf(out_, "recorded: %s (%lld frames at %d fps; replay with --headless --scene %s --fps %d --seed %llu --script %s)\n",
                 path_.c_str(), static_cast<long long>(lastFrame_), start_.fps, ScriptWord(start_.scene).c_str(),
                 start_.fps, static_cast<unsigned long long>(start_.seed), ScriptWord(path_).c_str());
    return true;
}

}  // namespace app
