// SdlMixerBackend: plays the game's sounds on the device through SDL_mixer.
// Clip lengths still come from the file headers, so the game's timing is the
// same as in headless runs. Sounds (WAV) are decoded once and kept; a piece
// of music (Ogg, a minute or more: ten megabytes once decoded) streams from
// its file on the mixer's music stream instead. Only one piece streams at a
// time; a second one started while the first still plays is decoded whole
// and played as a sound, so two pieces can still overlap.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlMixerBackend : public AudioBackend {
public:
    // Opens the audio device. Without one (Ok() false, Error() says why) the
    // game plays on silently: loading still checks the files.
    explicit SdlMixerBackend(int frequency = 44100);
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    bool Ok() const { return open_; }
    const std::string& Error() const { return error_; }

    ClipInfo Load(const std::string& file) override;
    VoiceId Start(const std::string& file, float gain, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetPaused(bool paused) override;
    std::vector<MemoryPart> MemoryUse() const override;

    // The mixer channel playing `voice`, or -1 once it has finished (or
    // when it streams).
    int ChannelOf(VoiceId voice) const;
    // Whether `voice` plays on the music stream now.
    bool Streaming(VoiceId voice) const;
    // What is held in memory: decoded sounds (bytes, count) and the pieces
    // streaming now (0 or 1).
    size_t DecodedBytes() const;
    size_t DecodedCount() const { return chunks_.size(); }
    size_t StreamingCount() const;

private:
    static bool Streamed(const std::string& file);
    Mix_Chunk* Decoded(const std::string& file);
    // Frees the stream once its piece has ended or was stopped.
    void EndStream();
    VoiceId StartStream(const std::string& file, float gain, bool loop);

    bool open_ = false;
    bool sdlAudio_ = false;
    void* alsa_ = nullptr;  // the ALSA library, held while its lines are silenced
    std::string error_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::vector<VoiceId> channelVoice_;  // which voice each channel plays
    std::unordered_map<VoiceId, int> voiceChannel_;
    VoiceId lastVoice_ = 0;
    Mix_Music* music_ = nullptr;
    VoiceId musicVoice_ = 0;
};

}  // namespace engine
