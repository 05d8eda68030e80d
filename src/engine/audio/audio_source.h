// AudioSource: a sound source on an entity. It plays one clip at a time from
// assets/sounds/ or, on the music channel, from assets/music/; whether it is
// playing is judged in game time from the clip's real length.
#pragma once
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/scene/component.h"
#include "engine/scene/schema.h"

namespace engine {

struct SoundClip {
    static constexpr const char* kDir = "sounds";
};
struct MusicClip {
    static constexpr const char* kDir = "music";
};

class AudioSystem;

class AudioSource : public Component {
public:
    // Author fields. A music clip, when set, is used instead of `clip` and
    // plays on the music channel (its own volume setting).
    Asset<SoundClip> clip;
    Asset<MusicClip> musicClip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnCreate = false;
    // 0: heard the same everywhere; 1: fades with the distance to the
    // listener, full up to minDistance, silent from maxDistance.
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 30.0f;

    static constexpr std::string_view kTypeName = "AudioSource";
    static void Describe(Schema<AudioSource>& s) {
        s.Field("clip", &AudioSource::clip);
        s.Field("musicClip", &AudioSource::musicClip);
        s.Field("volume", &AudioSource::volume);
        s.Field("loop", &AudioSource::loop);
        s.Field("playOnCreate", &AudioSource::playOnCreate);
        s.Field("spatialBlend", &AudioSource::spatialBlend);
        s.Field("minDistance", &AudioSource::minDistance);
        s.Field("maxDistance", &AudioSource::maxDistance);
        s.Op("Play", &AudioSource::Play);
        s.Op("Stop", &AudioSource::Stop);
    }

    // Changing the clip stops the one that is playing. Throws AudioError when
    // the file cannot be played.
    void SetClip(const Asset<SoundClip>& c);
    void SetClip(const Asset<MusicClip>& c);
    // Plays the clip from its start, restarting it if it is playing. Does
    // nothing without a clip or while the entity is inactive.
    void Play();
    void Stop();
    // True from Play until the clip's length has passed in game time (always,
    // once started, for a looping source), until Stop or deactivation. The
    // "stop" trace event follows at the end of the frame the clip ran out in,
    // or at once on Stop, deactivation or removal.
    bool IsPlaying() const;
    // Seconds; 0 without a clip.
    float ClipLength();
    bool IsMusic() const { return !musicClip.empty(); }
    // "sounds/jump.wav": the clip as a path under assets/; empty without one.
    std::string ClipPath() const;

    void OnCreate() override;
    void OnDisable() override;
    void OnRemove() override;

private:
    friend class AudioSystem;
    // Ends the voice; `traced` writes the "stop" event a source that stops
    // sounding writes (a restart and a scene unload write none).
    void Halt(bool traced);
    void TraceStop() const;
    AudioSystem& System() const;
    // The clip's info, looked up once per clip path (a play then allocates nothing).
    const ClipInfo* Info();

    const ClipInfo* info_ = nullptr;
    std::string infoFor_;
    bool infoIsMusic_ = false;

    VoiceId voice_ = 0;
    double endTime_ = 0.0;
    bool sounding_ = false;  // listed in the system
    float lastGain_ = -1.0f;
};

}  // namespace engine
