#include "engine/anim/clip_player.h"

#include "engine/anim/animation_library.h"
#include "engine/platform/debug_log.h"
#include "engine/platform/trace.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"

namespace engine {

void ClipPlayer::Load() {
    if (loaded_) return;
    loaded_ = true;
    runtime_ = &GetRuntime();
    bound_ = BindClips(clips, GetEntity(), Service<AnimationLibrary>(), GetRuntime().Types());
}

void ClipPlayer::OnCreate() {
    Load();
    // The entity's later components may not be created yet: the clip's first
    // events wait for the first update.
    if (!playOnCreate.empty()) Start(playOnCreate, false);
}

void ClipPlayer::OnEnable() {
    if (playOnEnable.empty()) return;
    playing_ = false;  // from its start, even if it was playing when hidden
    Start(playOnEnable, false);
}

void ClipPlayer::Play(std::string_view name) { Start(name, true); }

void ClipPlayer::Start(std::string_view name, bool fireNow) {
    Load();
    int found = -1;
    for (size_t i = 0; i < bound_.size(); ++i)
        if (Name(static_cast<int>(i)) == name) found = static_cast<int>(i);
    if (found < 0) {
        Log().Write("ClipPlayer " + GetEntity().UniqueName() + ": no clip \"" + std::string(name) + "\"");
        return;
    }
    if (playing_ && found == current_) return;
    current_ = found;
    playing_ = true;
    GetRuntime().GetTrace().Emit("clip").Str("entity", GetEntity().UniqueName()).Str("name", name);
    const BoundClip& b = bound_[found];
    playback_.Start(b, b.Clip().loop, GetEntity(), Clock().Frame(), fireNow);
}

void ClipPlayer::Stop() {
    playing_ = false;
    playback_.Clear();
}

void ClipPlayer::Update() {
    if (!playing_) return;
    Runtime& rt = *runtime_;  // playing: loaded
    ScopedStageTime timed(rt.Timings().animation, rt.TimingAnimation());
    const GameClock& clock = rt.Clock();
    const BoundClip* b = playback_.Bound();
    playback_.Advance(clock.FrameTime(), GetEntity(), clock.Frame());
    // A clip that ran out stops here, keeping its last pose; an event may
    // have started another clip meanwhile.
    if (playback_.Bound() == b && playback_.Finished()) playing_ = false;
}

}  // namespace engine
