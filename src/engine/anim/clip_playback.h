// Clip playback shared by Animator and ClipPlayer: a clip bound to the entity
// it animates (track targets and event receivers resolved once), and the
// running time of one play of it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/anim_assets.h"
#include "engine/anim/inline_list.h"
#include "engine/scene/entity.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"

namespace engine {

class Entity;
class Component;

class BoundClip {
public:
    // Bound to nothing: a place in a list, filled by assigning a bound clip.
    BoundClip() = default;
    // Resolves the clip's targets (children by name) and its events (an
    // operation of a component on `owner`). Throws AnimError naming the clip
    // file and the JSON path when either is missing (the binders below add
    // who uses the clip).
    BoundClip(const AnimClip& clip, const Entity& owner, const ComponentRegistry& registry);

    const AnimClip& Clip() const { return *clip_; }
    // Puts every track's target in its pose at time t.
    void ApplyPose(float t) const;
    // Leaves the pose to be written by `pose` when a target is looked at.
    // False (and nothing left owed) when a target must be posed now or the
    // clip shows and hides entities, which takes effect at once.
    bool DeferPose(PendingPose& pose) const;
    void DropPose(const PendingPose& pose) const;
    void FireEvent(size_t index) const;

private:
    struct Target {
        EntityRef entity;
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1, 0, 0, 0};
        glm::vec3 restScale{1.0f};
    };
    struct Receiver {
        Component* component = nullptr;
        const OpInfo* op = nullptr;
    };
    const AnimClip* clip_ = nullptr;
    bool posesOnly_ = true;            // no track shows or hides
    InlineList<Target> targets_;       // one per track: in place for the usual one
    std::vector<Receiver> receivers_;  // one per event
};

class AnimationLibrary;
struct AnimController;

// Bound clips by value: one clip (the usual) takes no heap block. A list's
// clips do not move while it is kept, so playbacks may point at them.
using BoundClips = InlineList<BoundClip>;

// Binds every state's clip of `controller` to `owner`, in state order.
BoundClips BindController(const AnimController& controller, const Entity& owner, const ComponentRegistry& registry);
// Reads and binds a ClipPlayer's clip files; two clips of one name are an error.
BoundClips BindClips(const std::vector<Asset<AnimFile>>& files, const Entity& owner, AnimationLibrary& library,
                     const ComponentRegistry& registry);

// One play of a bound clip. Events fire in the first advance whose time
// reaches theirs (never earlier), each once per pass through the clip.
//
// An advance's pose is written when something looks at a target (reads or
// writes its transform or one below it), not when the clip advances: a clip
// nobody looks at (a crystal spinning where no renderer, physics or game code
// reads it) costs no pose writes. Whatever reads sees what an immediate write
// would have shown, events included (they run before the advance's pose, as
// ever). Targets with a watched entity at or below them (physics) and clips
// that show or hide are posed at once.
class ClipPlayback : public PendingPose {
public:
    ClipPlayback() = default;
    ClipPlayback(const ClipPlayback&) = delete;
    ClipPlayback& operator=(const ClipPlayback&) = delete;

    // Starts at time 0 in frame `frame` and applies the first pose. The events
    // at 0 fire now with `fireNow`, else in the next Advance (a clip started
    // while the scene is still being created must not call components that do
    // not exist yet).
    void Start(const BoundClip& clip, bool loop, const Entity& owner, int64_t frame, bool fireNow);
    void Clear() {
        Settle();
        clip_ = nullptr;
    }
    // Writes the pose still owed, if any (the owner is going away).
    void Settle() {
        if (owing_) WritePose();
    }
    void WritePose() override;
    // Advances by `seconds`, firing the events reached and applying the pose.
    // Stops early when an event restarted this playback or took the owner out
    // of play (deactivated or removed).
    // A playback started in this same frame does not move yet, so its clip
    // time never runs ahead of the time since it was started.
    void Advance(double seconds, const Entity& owner, int64_t frame);

    const BoundClip* Bound() const { return clip_; }
    double Time() const { return time_; }
    // The clip has run to its end at least once (a looping clip: finished a pass).
    bool ReachedEnd() const { return reachedEnd_; }
    // A clip that does not loop and has reached its end.
    bool Finished() const { return clip_ && !loop_ && reachedEnd_; }

private:
    // Fires events up to `time`; false when the playback must stop.
    bool FireUpTo(double time, const Entity& owner);
    // The pose at the current time: owed, or written now.
    void Pose();

    // Read in every advance, kept together (with the base's vtable pointer
    // they fill one cache line): a level advances thousands of these.
    const BoundClip* clip_ = nullptr;
    double time_ = 0.0;
    // The bound clip's length and number of events, kept here so that an
    // advance past no event reads nothing but this playback.
    double length_ = 0.0;
    int64_t startFrame_ = -1;
    uint32_t eventCount_ = 0;
    uint32_t nextEvent_ = 0;
    float owedTime_ = 0.0f;
    bool loop_ = false;
    bool reachedEnd_ = false;
    bool owing_ = false;
    // Counts starts, so an event's operation that restarted the playback is seen.
    uint64_t starts_ = 0;
};

}  // namespace engine
