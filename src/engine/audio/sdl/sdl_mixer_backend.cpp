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
        if (music_) {
            Mix_HaltMusic();
            Mix_FreeMusic(music_);
        }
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

bool SdlMixerBackend::Streamed(const std::string& file) {
    return file.size() > 4 && file.compare(file.size() - 4, 4, ".ogg") == 0;
}

Mix_Chunk* SdlMixerBackend::Decoded(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) throw AudioError(file + ": the mixer cannot decode it: " + Mix_GetError());
    // The mixer converts a clip to the device's rate and channels in a buffer
    // sized for the worst case of its converter (several times the result)
    // and keeps all of it; the clip needs only what it plays.
    if (chunk->allocated && chunk->alen > 0)
        if (void* tight = SDL_realloc(chunk->abuf, chunk->alen)) chunk->abuf = static_cast<Uint8*>(tight);
    return chunks_[file] = chunk;
}

ClipInfo SdlMixerBackend::Load(const std::string& file) {
    const ClipInfo info = ReadClipInfo(file);
    if (!open_) return info;
    if (!Streamed(file)) {
        Decoded(file);
        return info;
    }
    // The stream must open now, as a decoded clip must decode: a piece the
    // mixer cannot play is the scene's error when it loads.
    Mix_Music* trial = Mix_LoadMUS(file.c_str());
    if (!trial) throw AudioError(file + ": the mixer cannot stream it: " + Mix_GetError());
    Mix_FreeMusic(trial);
    return info;
}

void SdlMixerBackend::EndStream() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
    musicVoice_ = 0;
}

VoiceId SdlMixerBackend::StartStream(const std::string& file, float gain, bool loop) {
    Mix_Music* music = Mix_LoadMUS(file.c_str());
    if (!music) return 0;
    Mix_VolumeMusic(MixVolume(gain));
    if (Mix_PlayMusic(music, loop ? -1 : 0) != 0) {
        Mix_FreeMusic(music);
        return 0;
    }
    music_ = music;
    musicVoice_ = ++lastVoice_;
    return musicVoice_;
}

bool SdlMixerBackend::Streaming(VoiceId voice) const {
    return voice != 0 && voice == musicVoice_ && Mix_PlayingMusic();
}

size_t SdlMixerBackend::DecodedBytes() const {
    size_t bytes = 0;
    for (const auto& [file, chunk] : chunks_) bytes += chunk->alen;
    return bytes;
}

size_t SdlMixerBackend::StreamingCount() const { return music_ && Mix_PlayingMusic() ? 1 : 0; }

std::vector<MemoryPart> SdlMixerBackend::MemoryUse() const {
    return {{"audio", DecodedBytes(), DecodedCount(),
             StreamingCount() ? "clips decoded, a piece of music streaming" : "clips decoded, no music streaming"}};
}

int SdlMixerBackend::ChannelOf(VoiceId voice) const {
    auto it = voiceChannel_.find(voice);
    if (it == voiceChannel_.end()) return -1;
    const int ch = it->second;
    return channelVoice_[ch] == voice && Mix_Playing(ch) ? ch : -1;
}

VoiceId SdlMixerBackend::Start(const std::string& file, float gain, bool loop) {
    if (!open_) return ++lastVoice_;  // silent, but the game's view goes on
    if (Streamed(file)) {
        // A piece that ended on its own still holds the stream until now.
        if (music_ && !Mix_PlayingMusic()) EndStream();
        if (!music_)
            if (VoiceId voice = StartStream(file, gain, loop)) return voice;
    }
    Mix_Chunk* chunk = Decoded(file);
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0) {
        // Every channel busy: a crowded battle gets more channels.
        const int more = static_cast<int>(channelVoice_.size()) * 2;
        channelVoice_.resize(Mix_AllocateChannels(more), 0);
        ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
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
    if (voice != 0 && voice == musicVoice_) {
        EndStream();
        return;
    }
    const int ch = ChannelOf(voice);
    if (ch >= 0) Mix_HaltChannel(ch);
    voiceChannel_.erase(voice);
}

void SdlMixerBackend::SetGain(VoiceId voice, float gain) {
    if (Streaming(voice)) {
        Mix_VolumeMusic(MixVolume(gain));
        return;
    }
    const int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, MixVolume(gain));
}

void SdlMixerBackend::SetPaused(bool paused) {
    if (!open_) return;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

}  // namespace engine
