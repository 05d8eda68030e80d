/*
 * Holds the state shared by sources and listeners: cached clip facts, the list of sounding sources
 * and the stack of listeners, whose last entry hears. Sources enter and leave the list through
 * Sounding and Silent; EndOfFrame then drops those whose time is up and sends the backend the
 * gains that changed.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/entity.h"

namespace engine {

AudioSystem::AudioSystem(AudioBackend& backend, std::string assetRoot)
    : backend_(backend), root_(std::move(assetRoot)) {
    // Room for more sources sounding at once than a level or battle has, so
    // that a play in the middle of a run does not grow the list.
    sounding_.reserve(128);
}

// Entries are never erased, and an unordered_map keeps its elements in place when it grows, so a
// source may hold on to the address of the result. A failed load throws before anything is stored,
// so the next call tries again.
const ClipInfo& AudioSystem::Clip(const std::string& relativePath) {
    auto it = clips_.find(relativePath);
    if (it != clips_.end()) return it->second;
    // Clips stay inside the asset folders, as every asset path of a scene does.
    bool bad = relativePath.empty() || relativePath.front() == '/';
    // Compares whole segments: "sounds/../x.wav" is refused, while "sounds/a..b.wav" passes.
    for (size_t start = 0; !bad && start <= relativePath.size();) {
        const size_t end = std::min(relativePath.find('/', start), relativePath.size());
        bad = end - start == 2 && relativePath.compare(start, 2, "..") == 0;
        start = end + 1;
    }
    if (bad) throw AudioError("\"" + relativePath + "\": expected a clip path inside assets/ (relative, no \"..\")");
    ClipInfo info = backend_.Load(root_ + "/" + relativePath);
    // The header readers leave this field empty; AudioSource::Play hands it to the backend as the
    // file to start.
    info.file = root_ + "/" + relativePath;
    return clips_.emplace(relativePath, std::move(info)).first->second;
}

const AudioListener* AudioSystem::ActiveListener() const {
    return listeners_.empty() ? nullptr : listeners_.back();
}

float AudioSystem::GainOf(const AudioSource& source) const {
    const AudioListener* listener = ActiveListener();
    if (!listener) return 0.0f;
    float gain = std::clamp(source.volume, 0.0f, 1.0f) * (source.IsMusic() ? musicVolume_ : soundVolume_);
    const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
    if (blend > 0.0f) {
        const float d = glm::length(source.GetEntity().Position() - listener->GetEntity().Position());
        float near = 1.0f;
        // With minDistance 1 and maxDistance 30, a distance of 15.5 gives near = 1 - 14.5 / 29 =
        // 0.5; a blend of 0.5 then scales the gain by 0.5 + 0.25 = 0.75. When maxDistance is not
        // above minDistance there is no fade, just a cut at maxDistance, and no division by zero.
        if (d >= source.maxDistance)
            near = 0.0f;
        else if (d > source.minDistance && source.maxDistance > source.minDistance)
            near = 1.0f - (d - source.minDistance) / (source.maxDistance - source.minDistance);
        gain *= (1.0f - blend) + blend * near;
    }
    return gain;
}

void AudioSystem::Sounding(AudioSource* source) {
    if (source->sounding_) return;
    source->sounding_ = true;
    sounding_.push_back(source);
}

void AudioSystem::Silent(AudioSource* source) {
    if (!source->sounding_) return;
    source->sounding_ = false;
    // The flag is true exactly while the source is listed, so find cannot return end() here.
    sounding_.erase(std::find(sounding_.begin(), sounding_.end(), source));
}

void AudioSystem::ListenerOn(AudioListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
    listeners_.push_back(listener);
}

void AudioSystem::ListenerOff(AudioListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void AudioSystem::EndOfFrame() {
    // Sources whose clip has run out leave the list; the others follow the
    // listener and the volume settings.
    for (size_t i = 0; i < sounding_.size();) {
        AudioSource* s = sounding_[i];
        if (!s->IsPlaying()) {
            s->voice_ = 0;
            s->sounding_ = false;
            sounding_.erase(sounding_.begin() + static_cast<std::ptrdiff_t>(i));  // keeps the trace in play order
            s->TraceStop();
            // The next source has slid into slot i, so the index stays.
            continue;
        }
        const float gain = GainOf(*s);
        // A voice of all one bits stands for a play the backend could not start; there is nothing
        // to set the gain on.
        if (gain != s->lastGain_ && s->voice_ != ~VoiceId(0)) {
            s->lastGain_ = gain;
            backend_.SetGain(s->voice_, gain);
        }
        ++i;
    }
}

// Stops everything without trace events. With voice_ at zero, a later Halt on these sources
// returns at once and leaves the emptied list alone.
void AudioSystem::SceneClearing() {
    for (AudioSource* s : sounding_) {
        if (s->voice_ != ~VoiceId(0)) backend_.Stop(s->voice_);
        s->voice_ = 0;
        s->sounding_ = false;
    }
    sounding_.clear();
}

}  // namespace engine
