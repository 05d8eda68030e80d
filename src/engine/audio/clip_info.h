// Clip facts read from a sound file's header (WAV, or OGG with Vorbis or Opus
// inside): how long it plays, its rate and channels. Game timing (the
// soundtrack waits for a track's length) rests on these numbers.
#pragma once
#include <string>

#include "engine/assets/assets.h"

namespace engine {

// A sound file that is missing, damaged or of a kind the game cannot play;
// an asset error, so a run stops on it as on a broken scene file.
class AudioError : public AssetError {
public:
    explicit AudioError(const std::string& message) : AssetError({message}) {}
};

struct ClipInfo {
    double seconds = 0.0;
    int sampleRate = 0;
    int channels = 0;
    // The file under the asset root, as the backend opens it.
    std::string file;
};

// Throws AudioError naming the file and what is wrong with it.
ClipInfo ReadClipInfo(const std::string& file);

}  // namespace engine
