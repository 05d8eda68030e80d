// The files soundgen writes: sound effects as WAV (short, played as they
// are), music as Ogg Vorbis (a minute of music is about a tenth of its WAV).
// Both writers are deterministic: the same buffer gives the same bytes.
#pragma once
#include <string>

#include "synth.h"

namespace soundgen {

// Mono 22050 Hz 16-bit PCM; false if the file cannot be written.
bool WriteWav(const std::string& path, const Buffer& b);

// Mono Vorbis at the synth's rate, variable bit rate at `quality` (-0.1 ..
// 1.0; 0.1 is plenty for these synth pieces). The stream's serial number is fixed
// and the comment header holds only the title, so a rerun writes the same
// bytes. False if the file cannot be written or the encoder refuses.
bool WriteOgg(const std::string& path, const Buffer& b, const std::string& title, float quality = 0.1f);

}  // namespace soundgen
