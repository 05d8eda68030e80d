// The game clock: seconds since the game started (never reset by scene loads),
// seconds since the current scene was loaded, the current frame's duration and
// the frame counter.
#pragma once
#include <cstdint>

namespace engine {

class GameClock {
public:
    // Seconds since the game started, as of the current frame.
    double Time() const { return time_; }
    // Seconds since the current scene was loaded, as of the current frame:
    // what moving parts keep time by, so that a level plays the same however
    // long the player spent in the menu before it (a scene loaded before the
    // first frame reads the same as Time()).
    double SceneTime() const { return time_ - sceneStart_; }
    // Duration of the current frame in seconds.
    float FrameTime() const { return frameTime_; }
    // Number of the current frame; the first frame is 1.
    int64_t Frame() const { return frame_; }

    // A scene is being loaded: its time starts now.
    void StartScene() { sceneStart_ = time_; }

    // Advances to the next frame, which lasts `seconds`.
    void BeginFrame(float seconds) {
        frameTime_ = seconds;
        time_ += seconds;
        ++frame_;
    }

private:
    double time_ = 0.0;
    double sceneStart_ = 0.0;
    float frameTime_ = 0.0f;
    int64_t frame_ = 0;
};

}  // namespace engine
