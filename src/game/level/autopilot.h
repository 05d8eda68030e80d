// Autopilot: plays a level from a route file the way a player would, with the
// steering stick and the jump button only (through the scripted input), to
// prove the level can be finished. A route is a list of steps, one a line:
//
//   # Level-1: two gaps, then the finish
//   go 0 12        # steer at full stick until the hero reaches x=0, z=12
//   go 0 16 0.5    # the same at half deflection
//   jump           # press the jump button now (and go on with the next step)
//   wait 0.5       # stick at rest for half a second
//   waitfor 4 1 1.5  # stick at rest until the level's clock (seconds since
//                    # it loaded) modulo 4 s lies in [1, 1.5): moving parts
//                    # run on the level's clock, so this
//                    # waits for a platform, a patroller or a shot to come round
//   steer 2 30     # a boat level: the boat sails ahead by itself; the stick's
//   steer 2 30 0.5 # horizontal axis alone turns it toward x=2, z=30 (at most
//                  # the deflection given, full by default) until it is there
//   turn 90          # orbit camera: swing it with the second stick until it
//                    # looks along heading 90 (degrees about the up axis:
//                    # 0 looks along +z, 90 along +x), the steering stick at
//                    # rest; a level without an orbit camera skips the step
//
// A waypoint counts as reached within 0.3 of it, or once the hero has gone past
// it (measured along the way from where the step began). The thumb goes down on
// the screen in the first frame with a hero (that sets a boat going; a level entered
// from the menu gets a touch of its own) and stays there. While
// the hero is dead the autopilot lets go of the stick and waits for the revive;
// when the hero is back it lifts the thumb and puts it down again a frame
// later, the tap a waiting boat needs to set off again.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/runtime.h"

namespace game {

struct RouteStep {
    enum class Kind { Go, Jump, Wait, WaitFor, Steer, Turn };
    Kind kind = Kind::Go;
    glm::vec2 target{0.0f};   // Go, Steer: world x, z; WaitFor: the window's FROM, TO
    float value = 1.0f;       // Go, Steer: stick deflection 0..1; Wait: seconds; WaitFor: the period; Turn: heading
    int line = 0;
};

struct RouteError {
    int line = 0;
    std::string reason;
};

struct Route {
    std::vector<RouteStep> steps;
    std::vector<RouteError> errors;
};

Route ParseRoute(std::string_view text);

class Autopilot : public engine::EngineSystem {
public:
    static constexpr float kReachDistance = 0.3f;

    Autopilot(engine::Runtime& runtime, Route route);

    // Sets this frame's stick and jump before the UI reads the input.
    void Input() override;

    // Every step has run, or the hero has left the level (the finish removes it).
    bool Finished() const { return finished_; }
    // Game time when it finished.
    double FinishedAt() const { return finishedAt_; }
    size_t StepIndex() const { return next_; }

    // Stick axes that move the hero along the horizontal world direction
    // `worldDir` under a camera turned by `camera` (the inverse of the hero's
    // camera-relative steering), scaled so the larger axis is `deflection`.
    // Zero when the direction is zero or the camera gives no horizontal basis.
    static glm::vec2 StickToward(const glm::vec3& worldDir, const glm::quat& camera, float deflection);
    // The stick's horizontal axis that turns a boat under a camera heading of
    // `cameraYaw` degrees onto the horizontal world direction `worldDir`
    // (the inverse of its course rule), held to -deflection..deflection: a
    // direction 45 degrees or more off the heading gets the whole deflection.
    static float SteerToward(const glm::vec2& worldDir, float cameraYaw, float deflection);

    // The orbit camera's heading in degrees (0 looks along +z, 90 along +x)
    // for its offset from the hero, and the second stick's horizontal axis
    // that swings it toward `target` without passing it in one frame.
    static float OrbitHeading(const glm::vec3& cameraOffset);
    static float TurnStick(float heading, float target, float degreesPerFrame);
    static constexpr float kTurnTolerance = 0.5f;

private:
    void Finish();

    engine::Runtime& runtime_;
    Route route_;
    size_t next_ = 0;
    bool stepStarted_ = false;
    glm::vec2 stepStart_{0.0f};
    double waitUntil_ = 0.0;
    bool touched_ = false;
    bool heroSeen_ = false;
    // The hero was seen dead; once back, the thumb lifts and then touches again.
    bool heroWasDead_ = false;
    bool touchAgain_ = false;
    bool finished_ = false;
    double finishedAt_ = 0.0;
};

}  // namespace game
