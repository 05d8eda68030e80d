// Animation assets as read from assets/anim/: clips (keyframed tracks that
// move, turn, scale, show or hide the animated entity or a named child, plus
// events that call a component operation at a set time) and controllers
// (state machines: states with a clip each, parameters, transitions).
#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/assets.h"

namespace engine {

// An animation file that cannot be read or does not fit the entity it is
// used on. The message names the file and the JSON path. It is an asset
// error, so a run stops on it as on a broken scene file.
class AnimError : public AssetError {
public:
    explicit AnimError(const std::string& message) : AssetError({message}) {}
};

// Asset tag: animation files live under assets/anim/.
struct AnimFile {
    static constexpr const char* kDir = "anim";
};

enum class TrackProperty { Position, Rotation, Scale, Active };

struct AnimKey {
    float t = 0.0f;
    glm::vec3 v{0.0f};  // Active tracks: x is 1 (shown) or 0 (hidden)
};

struct AnimTrack {
    std::string target;  // child name; empty = the animated entity itself
    TrackProperty property = TrackProperty::Position;
    // Relative tracks add to the pose the target had when the animation was
    // bound (scale multiplies), so one clip serves entities placed anywhere.
    bool relative = false;
    std::vector<AnimKey> keys;  // sorted by time
    std::string jsonPath;       // "/tracks/2", for error messages

    // The value at time t: linear between keys, held before the first and
    // after the last; Active tracks step.
    glm::vec3 Sample(float t) const;
};

struct AnimEvent {
    float t = 0.0f;
    std::string component;  // registered type name; empty = any component
    std::string op;         // operation name as described in the schema
    std::string jsonPath;   // "/events/0/call"
};

struct AnimClip {
    std::string file;  // path under assets/anim/, as referenced
    std::string name;  // "Run"; defaults to the file name without extension
    float length = 0.0f;
    bool loop = false;                 // used by ClipPlayer; states carry their own flag
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;     // sorted by time, file order among equal times
};

struct AnimParam {
    std::string name;
    bool isTrigger = false;
    bool defaultValue = false;
};

struct AnimCondition {
    int param = -1;        // index into AnimController::params
    bool isTrigger = false;
    bool value = true;     // bools: the value that lets the transition pass
};

struct AnimTransition {
    int from = -1;  // -1: from any state
    int to = -1;
    bool atEnd = false;  // also needs the state's clip to have played to its end
    std::vector<AnimCondition> conditions;
    std::string jsonPath;
};

struct AnimState {
    std::string name;
    const AnimClip* clip = nullptr;  // owned by the AnimationLibrary
    bool loop = false;
    float speed = 1.0f;
};

struct AnimController {
    std::string file;
    std::vector<AnimParam> params;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    int defaultState = 0;

    int FindParam(const std::string& name) const;
    int FindState(const std::string& name) const;
};

}  // namespace engine
