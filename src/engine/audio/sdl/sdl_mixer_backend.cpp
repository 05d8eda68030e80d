#include "engine/audio/sdl/sdl_mixer_backend.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_mixer.h>

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace engine {
namespace {
constexpr int kFirstChannels = 32;

#if defined(__linux__)
// The ALSA library prints its own lines for every device it fails to find
// (eight on a machine without a sound card); SDL reports the failure itself,
// so those lines are silenced. The library is the one SDL loads for its ALSA
// driver; loading it here first only lets us set its error handler.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

void* SilenceAlsaLines() {
    void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!lib) return nullptr;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) set(&QuietAlsa);
    return lib;
}
#else
void* SilenceAlsaLines() { return nullptr; }
#endif

int MixVolume(float gain) { return static_cast<int>(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

SdlMixerBackend::SdlMixerBackend(int frequency) {
    alsa_ = SilenceAlsaLines();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = std::string("no audio subsystem: ") + SDL_GetError();
        return;
    }
    sdlAudio_ = true;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(frequency, AUDIO_S16SYS, 2, 1024) != 0) {
        error_ = std::string("cannot open the audio device: ") + Mix_GetError();
        return;
    }
    open_ = true;
    channelVoice_.assign(Mix_AllocateChannels(kFirstChannels), 0);
}

SdlMixerBackend::~SdlMixerBackend() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [file, chunk] : chunks_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }
    if (sdlAudio_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
#if defined(__linux__)
    if (alsa_) dlclose(alsa_);
#endif
}

ClipInfo SdlMixerBackend::Load(const std::string& file) {
    const ClipInfo info = ReadClipInfo(file);
    if (open_ && !chunks_.count(file)) {
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        if (!chunk) throw AudioError(file + ": the mixer cannot decode it: " + Mix_GetError());
        chunks_[file] = chunk;
    }
    return info;
}

int SdlMixerBackend::ChannelOf(VoiceId voice) const {
    auto it = voiceChannel_.find(voice);
    if (it == voiceChannel_.end()) return -1;
    const int ch = it->second;
    return channelVoice_[ch] == voice && Mix_Playing(ch) ? ch : -1;
}

VoiceId SdlMixerBackend::Start(const std::string& file, float gain, bool loop) {
    if (!open_) return ++lastVoice_;  // silent, but the game's view goes on
    auto it = chunks_.find(file);
    if (it == chunks_.end()) {
        Load(file);
        it = chunks_.find(file);
    }
    int ch = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
    if (ch < 0) {
        // Every channel busy: a crowded battle gets more channels.
        const int more = static_cast<int>(channelVoice_.size()) * 2;
        channelVoice_.resize(Mix_AllocateChannels(more), 0);
        ch = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
        if (ch < 0) return 0;
    }
    Mix_Volume(ch, MixVolume(gain));
    const VoiceId voice = ++lastVoice_;
    if (ch >= static_cast<int>(channelVoice_.size())) channelVoice_.resize(ch + 1, 0);
    if (VoiceId old = channelVoice_[ch]) voiceChannel_.erase(old);
    channelVoice_[ch] = voice;
    voiceChannel_[voice] = ch;
    return voice;
}

void SdlMixerBackend::Stop(VoiceId voice) {
    const int ch = ChannelOf(voice);
    if (ch >= 0) Mix_HaltChannel(ch);
    voiceChannel_.erase(voice);
}

void SdlMixerBackend::SetGain(VoiceId voice, float gain) {
    const int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, MixVolume(gain));
}

void SdlMixerBackend::SetPaused(bool paused) {
    if (!open_) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace engine
