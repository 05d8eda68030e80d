/*
 * Writes a buffer as a 16-bit mono WAV: a 44-byte header, then the samples.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "writers.h"

namespace soundgen {

bool WriteWav(const std::string& path, const Buffer& b) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };  // the build targets little-endian machines
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    const uint32_t bytes = static_cast<uint32_t>(b.s.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The size of all that follows this field: one second has 44100 data bytes, so 44136.
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);           // PCM
    u16(1);           // mono
    u32(kRate);
    u32(kRate * 2);   // bytes per second
    u16(2);           // bytes per frame
    u16(16);          // bits per sample
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    for (float v : b.s) {
        // Clamping first keeps the product within int16_t: 1.5 is stored as 32767.
        const int16_t s = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        std::fwrite(&s, 2, 1, f);
    }
    // The writes above go unchecked one by one; the stream's error flag remembers a failure.
    const bool ok = std::ferror(f) == 0;
    return std::fclose(f) == 0 && ok;
}

}  // namespace soundgen
