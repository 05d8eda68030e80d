/*
 * Turns clips into direct references to entities and component operations, then plays them.
 * Binding looks up track targets and event receivers once and throws AnimError when one is
 * missing, so playback works by index alone. An advance moves the time, fires the events it
 * reached, then leaves the new pose owed or writes it at once. A playback points at its bound clip
 * without owning it, so the list holding that clip must stay in place meanwhile.
 */
#include "engine/anim/clip_playback.h"

#include "engine/anim/animation_library.h"
#include "engine/platform/game_math.h"
#include "engine/scene/entity.h"

namespace engine {
namespace {
// Clip time is accumulated frame by frame; this absorbs the float dust so an
// event at 0.5 s fires on the 30th frame of 1/60 s, as it should.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// Targets and receivers are stored in file order: targets_[i] serves track i and receivers_[i]
// event i. Rest transforms are taken here, at binding, so relative tracks build on where the
// target stood then, not at Start.
BoundClip::BoundClip(const AnimClip& clip, const Entity& owner, const ComponentRegistry& registry) : clip_(&clip) {
    auto fail = [&](const std::string& path, const std::string& what) {
        throw AnimError(clip.file + ": " + path + ": " + what);
    };
    targets_.Assign(clip.tracks.size());
    receivers_.reserve(clip.events.size());
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimTrack& track = clip.tracks[i];
        if (track.property == TrackProperty::Active) posesOnly_ = false;
        const Entity* e = track.target.empty() ? &owner : owner.FindChild(track.target);
        if (!e) fail(track.jsonPath + "/target", "no child \"" + track.target + "\" under \"" + owner.UniqueName() + "\"");
        targets_[i] = {e->Ref(), e->LocalPosition(), e->LocalRotation(), e->LocalScale()};
    }
    for (const AnimEvent& ev : clip.events) {
        Receiver found;
        int matches = 0;
        if (!ev.component.empty() && !registry.Find(ev.component))
            fail(ev.jsonPath, "no component type \"" + ev.component + "\"");
        for (const auto& c : owner.Components()) {
            const ComponentType* type = registry.TypeOf(*c);
            if (!type || (!ev.component.empty() && type->name != ev.component)) continue;
            if (const OpInfo* op = type->FindOp(ev.op)) {
                if (matches++ == 0) found = {c.get(), op};
            }
        }
        if (matches == 0) {
            const std::string who = ev.component.empty() ? "no component" : "no " + ev.component;
            fail(ev.jsonPath, who + " on \"" + owner.UniqueName() + "\" has the operation \"" + ev.op + "\"");
        }
        // A named component type with several instances is accepted and the first one gets the
        // event; without a type name, two matches cannot be told apart and binding fails.
        if (matches > 1 && ev.component.empty())
            fail(ev.jsonPath, "several components on \"" + owner.UniqueName() + "\" have \"" + ev.op +
                                  "\"; write \"Component." + ev.op + "\"");
        receivers_.push_back(found);
    }
}

namespace {
// Binds `clip` into `into`; a problem's message says who uses the clip (built only then).
template <class Context>
void Bind(BoundClip& into, const AnimClip& clip, const Entity& owner, const ComponentRegistry& registry,
          Context context) {
    try {
        into = BoundClip(clip, owner, registry);
    } catch (const AnimError& e) {
        throw AnimError(std::string(e.what()) + " (" + context() + ")");
    }
}
}  // namespace

BoundClips BindController(const AnimController& controller, const Entity& owner, const ComponentRegistry& registry) {
    BoundClips bound(controller.states.size());
    for (size_t i = 0; i < controller.states.size(); ++i) {
        const AnimState& s = controller.states[i];
        Bind(bound[i], *s.clip, owner, registry, [&] {
            return "state \"" + s.name + "\" of " + controller.file + " on \"" + owner.UniqueName() + "\"";
        });
    }
    return bound;
}

BoundClips BindClips(const std::vector<Asset<AnimFile>>& files, const Entity& owner, AnimationLibrary& library,
                     const ComponentRegistry& registry) {
    BoundClips bound(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        const AnimClip& clip = library.Clip(files[i].path);
        // Play picks a clip by name, so names must be unique. Slots before i are already bound,
        // which makes Clip() valid on them.
        for (size_t k = 0; k < i; ++k)
            if (bound[k].Clip().name == clip.name)
                throw AnimError(clip.file + ": /name: a second clip called \"" + clip.name +
                                "\" on the ClipPlayer of \"" + owner.UniqueName() + "\" (its clips/" +
                                std::to_string(i) + ")");
        Bind(bound[i], clip, owner, registry, [&] { return "ClipPlayer on \"" + owner.UniqueName() + "\""; });
    }
    return bound;
}

void BoundClip::ApplyPose(float t) const {
    for (size_t i = 0; i < clip_->tracks.size(); ++i) {
        const AnimTrack& track = clip_->tracks[i];
        const Target& target = targets_[i];
        Entity* e = target.entity.Get();
        if (!e) continue;  // the child was removed by the game; nothing left to move
        const glm::vec3 v = track.Sample(t);
        switch (track.property) {
            case TrackProperty::Position: {
                // Relative values build on the stored rest position, not the current one, so they
                // do not add up over frames: rest x 2 with a sample of 0.5 gives 2.5 at each call.
                const glm::vec3 p = track.relative ? target.restPosition + v : v;
                if (p != e->LocalPosition()) e->SetLocalPosition(p);
                break;
            }
            case TrackProperty::Rotation: {
                const glm::quat q = track.relative ? target.restRotation * EulerToQuat(v) : EulerToQuat(v);
                if (q != e->LocalRotation()) e->SetLocalRotation(q);
                break;
            }
            case TrackProperty::Scale: {
                const glm::vec3 s = track.relative ? target.restScale * v : v;
                if (s != e->LocalScale()) e->SetLocalScale(s);
                break;
            }
            case TrackProperty::Active:
                e->SetActive(v.x > 0.5f);
                break;
        }
    }
}

bool BoundClip::DeferPose(PendingPose& pose) const {
    if (!posesOnly_) return false;
    for (const Target& target : targets_) {
        Entity* e = target.entity.Get();
        // All or nothing: one refusal takes the pose back from every target, including those that
        // had accepted it, and the caller then writes it directly. Removed targets are skipped.
        if (e && !e->DeferPose(pose)) {
            DropPose(pose);
            return false;
        }
    }
    return true;
}

void BoundClip::DropPose(const PendingPose& pose) const {
    for (const Target& target : targets_)
        if (Entity* e = target.entity.Get()) e->DropPose(pose);
}

void BoundClip::FireEvent(size_t index) const {
    const Receiver& r = receivers_[index];
    r.op->call(*r.component);
}

void ClipPlayback::WritePose() {
    // The debt is cleared and dropped from the targets first, since ApplyPose itself reads and
    // writes their transforms, which would ask for the owed pose again.
    owing_ = false;
    clip_->DropPose(*this);
    // Uses owedTime_ because time_ may already be ahead: Advance sets it before firing events, and
    // an operation that looks at a target then must see the previous pose.
    clip_->ApplyPose(owedTime_);
}

void ClipPlayback::Pose() {
    const float t = static_cast<float>(time_);
    // Still owed from an earlier frame: every target still holds this
    // playback (whatever wrote or refused it cleared `owing_`), so only the
    // time changes.
    if (owing_) {
        owedTime_ = t;
        return;
    }
    if (clip_->DeferPose(*this)) {
        owing_ = true;
        owedTime_ = t;
        return;
    }
    owing_ = false;
    clip_->ApplyPose(t);
}

void ClipPlayback::Start(const BoundClip& clip, bool loop, const Entity& owner, int64_t frame, bool fireNow) {
    Settle();  // the clip played so far keeps its last pose
    clip_ = &clip;
    length_ = clip.Clip().length;
    eventCount_ = static_cast<uint32_t>(clip.Clip().events.size());
    startFrame_ = frame;
    // A clip of length 0 cannot loop: subtracting its length would never bring the time down in
    // Advance.
    loop_ = loop && clip.Clip().length > 0.0f;
    time_ = 0.0;
    nextEvent_ = 0;
    reachedEnd_ = false;
    // Counted before any event fires, so a FireUpTo further up the call stack sees the restart and
    // stops.
    ++starts_;
    clip.ApplyPose(0.0f);
    if (fireNow) FireUpTo(0.0, owner);
}

bool ClipPlayback::FireUpTo(double time, const Entity& owner) {
    if (nextEvent_ >= eventCount_) return true;
    const uint64_t me = starts_;
    const BoundClip* clip = clip_;
    const auto& events = clip->Clip().events;
    while (nextEvent_ < events.size() && events[nextEvent_].t <= time + kTimeSlack) {
        // The index moves on before the operation runs: if that restarts the playback, nextEvent_
        // is set afresh and must not be raised afterwards.
        clip->FireEvent(nextEvent_++);
        // The operation may have restarted this playback, hidden or removed
        // the entity; then the rest of this pass is not ours to play.
        if (starts_ != me || clip_ != clip || owner.IsRemoved() || !owner.ActiveInHierarchy()) return false;
    }
    return true;
}

void ClipPlayback::Advance(double seconds, const Entity& owner, int64_t frame) {
    if (!clip_) return;
    // Time stands still in the start frame, but events at 0 held back by Start still fire below.
    if (frame == startFrame_) seconds = 0.0;
    const double length = length_;
    const uint64_t me = starts_;
    double t = time_ + seconds;
    if (loop_) {
        // A long frame may cross several passes; each fires its events.
        for (int pass = 0; t + kTimeSlack >= length && pass < 1000; ++pass) {
            // With length 1, time 0.9 and a step of 1.3, t is 2.2: the loop finishes the current
            // pass, plays a whole second one and leaves 0.2 for the events after it.
            if (!FireUpTo(length, owner)) return;
            t -= length;
            // The slack lets a pass end slightly early, which would leave t just below 0.
            if (t < 0.0) t = 0.0;
            nextEvent_ = 0;
            reachedEnd_ = true;
        }
        if (t >= length) t = 0.0;  // more passes than anyone can see in one frame
        time_ = t;
        if (!FireUpTo(t, owner)) return;
    } else {
        if (t + kTimeSlack >= length) {
            // Later advances clamp to the same end, and nextEvent_ is not reset, so no event fires
            // twice.
            t = length;
            reachedEnd_ = true;
        }
        time_ = t;
        if (!FireUpTo(t, owner)) return;
    }
    if (starts_ == me && clip_) Pose();
}

}  // namespace engine
