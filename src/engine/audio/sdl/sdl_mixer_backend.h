// SdlMixerBackend: plays the game's sounds on the device through SDL_mixer.
// Clip lengths still come from the file headers, so the game's timing is the
// same as in headless runs.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;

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

    // The mixer channel playing `voice`, or -1 once it has finished.
    int ChannelOf(VoiceId voice) const;

private:
    bool open_ = false;
    bool sdlAudio_ = false;
    void* alsa_ = nullptr;  // the ALSA library, held while its lines are silenced
    std::string error_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::vector<VoiceId> channelVoice_;  // which voice each channel plays
    std::unordered_map<VoiceId, int> voiceChannel_;
    VoiceId lastVoice_ = 0;
};

}  // namespace engine
