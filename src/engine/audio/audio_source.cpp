#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/platform/clock.h"
#include "engine/platform/trace.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"

namespace engine {
namespace {
// Game time adds up frame by frame; this keeps a clip of 0.5 s from reading
// as playing on the 30th frame of 1/60 s because of float dust.
constexpr double kTimeSlack = 1e-6;
}  // namespace

AudioSystem& AudioSource::System() const { return Service<AudioSystem>(); }

std::string AudioSource::ClipPath() const {
    if (!musicClip.empty()) return std::string(MusicClip::kDir) + "/" + musicClip.path;
    if (!clip.empty()) return std::string(SoundClip::kDir) + "/" + clip.path;
    return {};
}

void AudioSource::SetClip(const Asset<SoundClip>& c) {
    Halt(true);
    clip = c;
    musicClip = {};
    if (!c.empty()) System().Clip(ClipPath());
}

void AudioSource::SetClip(const Asset<MusicClip>& c) {
    Halt(true);
    musicClip = c;
    clip = {};
    if (!c.empty()) System().Clip(ClipPath());
}

const ClipInfo* AudioSource::Info() {
    const std::string& current = musicClip.empty() ? clip.path : musicClip.path;
    const bool isMusic = !musicClip.empty();
    if (info_ && infoFor_ == current && infoIsMusic_ == isMusic) return info_;
    info_ = nullptr;
    const std::string path = ClipPath();
    if (path.empty()) return nullptr;
    info_ = &System().Clip(path);
    infoFor_ = current;
    infoIsMusic_ = isMusic;
    return info_;
}

float AudioSource::ClipLength() {
    const ClipInfo* info = Info();
    return info ? static_cast<float>(info->seconds) : 0.0f;
}

bool AudioSource::IsPlaying() const {
    if (!voice_) return false;
    return loop || Clock().Time() + kTimeSlack < endTime_;
}

void AudioSource::Play() {
    if (!GetEntity().ActiveInHierarchy()) return;
    const ClipInfo* found = Info();
    if (!found) return;
    const ClipInfo& info = *found;
    AudioSystem& system = System();
    // A restart of a sounding clip writes no stop; a clip that ran out this
    // frame (not yet collected at the end of the frame) did stop.
    Halt(!IsPlaying());
    lastGain_ = system.GainOf(*this);
    voice_ = system.Backend().Start(info.file, lastGain_, loop);
    // A backend that could not start a voice (all channels busy) still lets
    // the game see the clip as playing: its timing must not depend on the device.
    if (!voice_) voice_ = ~VoiceId(0);
    endTime_ = Clock().Time() + info.seconds;
    system.Sounding(this);
    GetRuntime().GetTrace().Emit("sound").Str("entity", GetEntity().UniqueName()).Str("action", "play");
}

void AudioSource::Stop() { Halt(true); }

void AudioSource::Halt(bool traced) {
    if (!voice_) return;
    AudioSystem& system = System();
    if (voice_ != ~VoiceId(0)) system.Backend().Stop(voice_);
    voice_ = 0;
    system.Silent(this);
    if (traced) TraceStop();
}

void AudioSource::TraceStop() const {
    GetRuntime().GetTrace().Emit("sound").Str("entity", GetEntity().UniqueName()).Str("action", "stop");
}

void AudioSource::OnCreate() {
    // A clip that cannot be played is a scene error: report it at creation,
    // not the first time the game wants the sound. The info found is kept, so
    // the first play allocates nothing either.
    if (!clip.empty() || !musicClip.empty()) {
        try {
            Info();
        } catch (const AudioError& e) {
            throw AudioError(std::string(e.what()) + " (AudioSource on \"" + GetEntity().UniqueName() + "\")");
        }
    }
    if (playOnCreate) Play();
}

void AudioSource::OnDisable() { Halt(true); }
void AudioSource::OnRemove() { Halt(true); }

}  // namespace engine
