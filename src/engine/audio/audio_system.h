// AudioSystem: the sound service. It knows every clip's length (read once
// from the file), which sources are sounding and which listener hears them,
// and sets each voice's loudness from the source's volume, the sound or
// music volume setting and, for spatial sources, the distance to the
// listener. The app creates it with a backend and the asset root, adds it as
// a system and provides it to the runtime; it must outlive the scene's
// sources (create it first, or call Runtime::Shutdown before destroying it).
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/scene/runtime.h"

namespace engine {

class AudioSource;
class AudioListener;

class AudioSystem : public EngineSystem {
public:
    // `assetRoot` is the assets/ folder; clip paths are relative to it
    // ("sounds/jump.wav", "music/meadow_loop.ogg").
    AudioSystem(AudioBackend& backend, std::string assetRoot);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Header facts of a clip; throws AudioError when it cannot be played.
    const ClipInfo& Clip(const std::string& relativePath);
    const std::string& AssetRoot() const { return root_; }

    // Volume settings, 0..1, kept by the app beside the progress store.
    void SetSoundVolume(float v) { soundVolume_ = v; }
    void SetMusicVolume(float v) { musicVolume_ = v; }
    float SoundVolume() const { return soundVolume_; }
    float MusicVolume() const { return musicVolume_; }
    void SetPaused(bool paused) { backend_.SetPaused(paused); }

    // The listener that hears the scene: the enabled one enabled last; null
    // when none is, and then nothing is heard.
    const AudioListener* ActiveListener() const;
    // What a source's voice gain would be now.
    float GainOf(const AudioSource& source) const;

    // --- for AudioSource and AudioListener
    AudioBackend& Backend() { return backend_; }
    void Sounding(AudioSource* source);
    void Silent(AudioSource* source);
    void ListenerOn(AudioListener* listener);
    void ListenerOff(AudioListener* listener);
    size_t SoundingCount() const { return sounding_.size(); }

    void EndOfFrame() override;
    void SceneClearing() override;

private:
    AudioBackend& backend_;
    std::string root_;
    std::unordered_map<std::string, ClipInfo> clips_;
    std::vector<AudioSource*> sounding_;
    std::vector<AudioListener*> listeners_;
    float soundVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
};

}  // namespace engine
