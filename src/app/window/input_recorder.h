// InputRecorder: `--record FILE` in play. It writes what the player's devices
// did to the game as a headless script, so that
// `shardhop --headless --script FILE` (with the scene, frame rate and seed
// named in its first lines) replays the same run frame for frame:
//
// - the progress store as play opened it, as `0 store set` lines (they run
//   before the first scene loads, so the replay starts from the same save);
// - in each frame, after the UI's input stage (a UiInputListener): `stick` /
//   `fixedstick` when the value the frame's joysticks read changed (a stick a
//   finger holds, else the held value of keys, pad or script), `pointer
//   down|up` when the primary pointer went down or up, and `tap NAME` for
//   each button a pointer or an action (the jump key) pressed;
// - `quit` at the last frame that ran.
//
// A line at time T runs in frame ceil(T * fps), so each line's time is the
// shortest decimal that names its frame. The window must run its game on
// frames of exactly 1 / fps for this (it does while recording).
//
// The recording is written to FILE.part as it goes (flushed each frame that
// adds lines) and moved to FILE when it ends, so an older FILE stays as it was
// until a complete recording replaces it. It ends early - still a complete
// script, with its quit - when asked to (what happens next cannot be
// replayed) and before it would exceed what a script may hold (50000 command
// lines, 2 MiB, one day of game time).
#pragma once
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "engine/input/input.h"
#include "engine/scene/runtime.h"
#include "engine/store/store.h"
#include "engine/ui/ui.h"

namespace app {

// The time of a script line that runs in frame `frame` (1 or more) at `fps`:
// the shortest decimal whose due frame is `frame`.
std::string ScriptTimeOfFrame(int64_t frame, int32_t fps);

// `word` written so that a script reads it back as one word: quoted (with \"
// and \\) when it is empty or holds a space, a quote, a backslash or a #.
std::string ScriptWord(std::string_view word);

// What a replay must be started with; the recording's first lines say it.
struct RecordingStart {
    std::string scene;
    int32_t fps = 60;
    uint64_t seed = 1;
};

class InputRecorder : public engine::UiInputListener {
public:
    // `out` takes the line that names the finished recording, `err` every
    // problem.
    InputRecorder(std::FILE* out, std::FILE* err) : out_(out), err_(err) {}
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Makes FILE.part, before anything else of the run. False, with `error`
    // set and nothing touched, when FILE is not a file path that can take a
    // recording (a folder, a device, a missing folder) or FILE.part is in the
    // way (an earlier recording that did not end).
    bool Open(const std::string& path, std::string& error);
    // Writes the first lines and the store's keys, and listens to `ui`: from
    // then on every input stage is written. False, with `error` set (and
    // FILE.part removed), when a store key or text cannot be written as a
    // script line. The recording must end (Stop or Finish) while the runtime
    // and `ui` still exist; ending it stops the listening.
    bool Begin(const RecordingStart& start, const engine::KeyValueStore& store, engine::Runtime& runtime,
               engine::Ui& ui, const engine::InputState& input, std::string& error);

    void InputTaken(const engine::Ui& ui, std::span<const engine::ComponentRef<engine::Button>> presses) override;

    // Ends the recording after the last frame that ran (play goes on
    // unrecorded): `reason` says why on `err`. False when it could not be
    // saved (said on `err`).
    bool Stop(const std::string& reason);
    // Ends the recording at the end of the run. False when it could not be
    // saved (said on `err`); true when it already ended.
    bool Finish();

    bool Recording() const { return file_ != nullptr && started_; }
    const std::string& Path() const { return path_; }
    // The last frame the recording covers (after it ended).
    int64_t LastFrame() const { return lastFrame_; }

private:
    // Appends a line of frame `frame`.
    void Line(int64_t frame, const std::string& command);
    bool End(int64_t lastFrame, const std::string& reason);

    std::FILE* out_;
    std::FILE* err_;
    std::string path_, partPath_;
    std::FILE* file_ = nullptr;
    bool started_ = false;
    bool saved_ = true;
    RecordingStart start_;
    engine::Runtime* runtime_ = nullptr;
    engine::Ui* ui_ = nullptr;
    const engine::InputState* input_ = nullptr;
    // What the replay's input holds so far.
    glm::vec2 steer_{0.0f}, second_{0.0f};
    // Written so far, against a script's limits.
    size_t commandLines_ = 0, bytes_ = 0;
    int64_t lastFrame_ = 0;
    std::string frameText_;  // the lines of the frame being recorded
    size_t frameLines_ = 0;
};

}  // namespace app
