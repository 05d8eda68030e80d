// Clip facts read from a sound file's header (WAV, or OGG with Vorbis or Opus
// inside): how long it plays, its rate and channels. Game timing (the
// soundtrack waits for a track's length) rests on these numbers.
#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A sound file that is missing, damaged or of a kind the game cannot play.
class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ClipInfo {
    double seconds = 0.0;
    int sampleRate = 0;
    int channels = 0;
};

// Throws AudioError naming the file and what is wrong with it.
ClipInfo ReadClipInfo(const std::string& file);

}  // namespace engine
