// ClipPlayer: plays named clips on an entity, one at a time, without a state
// machine. Its author field lists the clip files it knows (assets/anim/);
// each clip's "name" (or file name) is what Play takes.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/anim_assets.h"
#include "engine/anim/clip_playback.h"
#include "engine/scene/component.h"
#include "engine/scene/schema.h"

namespace engine {

class ClipPlayer : public Component {
    // What Update reads every frame comes first, next to the component's own
    // flags, so that an advance touches as few cache lines as it can.
    ClipPlayback playback_;
    Runtime* runtime_ = nullptr;  // kept from the first load: Update reads its clock
    bool playing_ = false;

public:
    // Author: clip files, relative to assets/anim/.
    std::vector<Asset<AnimFile>> clips;
    // Author: name of a clip to play on creation; empty plays nothing.
    std::string playOnCreate;
    // Author: name of a clip played from its start every time the entity
    // becomes active, its creation included (effects that are shown again
    // rather than cloned); empty plays nothing.
    std::string playOnEnable;

    static constexpr std::string_view kTypeName = "ClipPlayer";
    static void Describe(Schema<ClipPlayer>& s) {
        s.Field("clips", &ClipPlayer::clips);
        s.Field("playOnCreate", &ClipPlayer::playOnCreate);
        s.Field("playOnEnable", &ClipPlayer::playOnEnable);
        s.Op("Stop", &ClipPlayer::Stop);
    }

    // Plays the clip from its start; a clip that is playing already goes on
    // undisturbed (the hero asks for "Run" every frame). Each clip loops or
    // not as its file says.
    void Play(std::string_view name);
    void Stop();
    bool IsPlaying() const { return playing_; }
    bool IsPlaying(std::string_view name) const { return playing_ && current_ >= 0 && Name(current_) == name; }
    // The clip played last (still playing or not); empty before any.
    std::string_view CurrentClip() const { return current_ >= 0 ? std::string_view(Name(current_)) : ""; }

    // Reads and binds the clips now rather than at first use; throws
    // AnimError on a bad file or a clip that does not fit this entity.
    void Load();

    void OnCreate() override;
    void OnRemove() override { playback_.Settle(); }
    void OnEnable() override;
    void Update() override;

private:
    const std::string& Name(int i) const { return bound_[i].Clip().name; }
    void Start(std::string_view name, bool fireNow);

    bool loaded_ = false;
    BoundClips bound_;  // bound at load, never moved after: the playback points at one
    int current_ = -1;
};

}  // namespace engine
