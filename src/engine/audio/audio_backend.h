// AudioBackend: what turns the game's sound requests into noise. The audio
// system keeps the game's view (what is playing, for how long, in game time)
// and tells the backend only what to start, stop and how loud.
#pragma once
#include <cstdint>
#include <string>

#include <vector>

#include "engine/audio/clip_info.h"
#include "engine/platform/memory_use.h"

namespace engine {

using VoiceId = uint32_t;  // 0: no voice

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Makes `file` ready to play and reports its length from the header.
    // Throws AudioError when it is missing or cannot be played.
    virtual ClipInfo Load(const std::string& file) = 0;
    // Starts a loaded clip from its beginning; 0 when nothing could start.
    virtual VoiceId Start(const std::string& file, float gain, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    // The game is paused (advert, lost focus): every voice holds.
    virtual void SetPaused(bool paused) = 0;
    // What the backend holds in memory (decoded clips), for the memory
    // report; nothing by default.
    virtual std::vector<MemoryPart> MemoryUse() const { return {}; }
};

// Headless runs: reads the real headers for lengths and plays nothing.
class SilentAudioBackend : public AudioBackend {
public:
    ClipInfo Load(const std::string& file) override { return ReadClipInfo(file); }
    VoiceId Start(const std::string& file, float gain, bool loop) override { return ++lastVoice_; }
    void Stop(VoiceId voice) override {}
    void SetGain(VoiceId voice, float gain) override {}
    void SetPaused(bool paused) override {}

private:
    VoiceId lastVoice_ = 0;
};

}  // namespace engine
