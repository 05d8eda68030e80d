/*
 * Works out how long a WAV or OGG file plays from its chunk or page headers. ReadClipInfo loads
 * the file whole and picks ReadWav or ReadOgg by its first four bytes; both divide a count of
 * sample frames by the rate. Whatever they reject goes through Fail, which throws AudioError with
 * the file's name in front. The `file` member of the result is left empty here.
 */
#include "engine/audio/clip_info.h"

#include <cstdint>
#include <cstring>
#include <span>

#include "engine/audio/vorbis_check.h"
#include "engine/platform/bounded_input.h"

namespace engine {
namespace {

uint32_t U16(const uint8_t* p) { return p[0] | (p[1] << 8); }
// The top byte is widened first, because as a plain int a value of 128 or more shifted by 24 would
// run into the sign bit.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
// Little-endian, so it starts from the last byte; eight bytes of 0xFF give -1, which ReadOgg
// relies on.
int64_t I64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return static_cast<int64_t>(v);
}

// Being noreturn, it can end a function that has to return a ClipInfo.
[[noreturn]] void Fail(const std::string& file, const std::string& what) { throw AudioError(file + ": " + what); }

// Walks the chunks after the 12-byte file header, skipping unknown ones, and returns at the first
// data chunk. The format chunk has to come earlier, since the frame size and rate are needed
// there.
ClipInfo ReadWav(const std::string& file, std::span<const uint8_t> b) {
    if (b.size() < 12 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) Fail(file, "not a WAVE file");
    uint32_t channels = 0, rate = 0, blockAlign = 0, format = 0;
    bool haveFormat = false;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const uint8_t* id = b.data() + pos;
        const uint64_t size = U32(id + 4);
        const size_t body = pos + 8;
        const size_t available = b.size() - body;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (size < 16 || available < 16) Fail(file, "the format chunk is cut short");
            format = U16(b.data() + body);
            channels = U16(b.data() + body + 2);
            rate = U32(b.data() + body + 4);
            blockAlign = U16(b.data() + body + 12);
            haveFormat = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (!haveFormat) Fail(file, "the sample data comes before the format chunk");
            if (format != 1 && format != 3 && format != 0xFFFE)
                Fail(file, "sample format " + std::to_string(format) + " is not PCM");
            // The rate and the frame size are divisors below, so zero has to be refused first.
            if (channels == 0 || rate == 0 || blockAlign == 0) Fail(file, "the format chunk has zero channels, rate or frame size");
            // Writers that stream leave the size open; what is in the file is what plays.
            const uint64_t bytes = size < available ? size : available;
            // A partial frame at the end is dropped. With 4-byte frames at 44100 Hz, 176400 bytes
            // are 44100 frames, or one second.
            const uint64_t frames = bytes / blockAlign;
            if (frames == 0) Fail(file, "holds no samples");
            return {static_cast<double>(frames) / rate, static_cast<int>(rate), static_cast<int>(channels), {}};
        }
        pos = body + size + (size & 1);  // chunks are padded to an even length
    }
    Fail(file, haveFormat ? "has no sample data chunk" : "has no format chunk");
}

// Walks the pages in order. The first page decides the codec, rate and stream serial; later pages
// of that serial only move lastGranule forward, and the length comes from the last position seen.
ClipInfo ReadOgg(const std::string& file, std::span<const uint8_t> b) {
    size_t pos = 0;
    bool first = true;
    uint32_t serial = 0;
    int rate = 0, channels = 0;
    bool vorbis = false;
    int64_t preSkip = 0, lastGranule = -1;
    while (pos + 27 <= b.size()) {
        const uint8_t* page = b.data() + pos;
        if (std::memcmp(page, "OggS", 4) != 0) Fail(file, "damaged page at byte " + std::to_string(pos));
        const int segments = page[26];
        if (pos + 27 + segments > b.size()) Fail(file, "cut short inside a page header");
        size_t bodySize = 0;
        // The body's size is the sum of the segment table: entries 255, 255 and 10 make 520 bytes.
        // The check above ensures the table itself lies within the file.
        for (int i = 0; i < segments; ++i) bodySize += page[27 + i];
        const uint8_t* body = page + 27 + segments;
        if (pos + 27 + segments + bodySize > b.size()) {
            if (first) Fail(file, "cut short inside the first page");
            break;  // a truncated tail: the pages before it still play
        }
        const uint32_t pageSerial = U32(page + 14);
        if (first) {
            serial = pageSerial;
            // The size is tested before the bytes, so the fixed offsets read below stay inside the
            // page body.
            if (bodySize >= 30 && body[0] == 1 && std::memcmp(body + 1, "vorbis", 6) == 0) {
                channels = body[11];
                rate = static_cast<int>(U32(body + 12));
                vorbis = true;
            } else if (bodySize >= 19 && std::memcmp(body, "OpusHead", 8) == 0) {
                channels = body[9];
                preSkip = U16(body + 10);
                rate = 48000;  // Opus positions always count 48 kHz samples
            } else {
                Fail(file, "the stream is neither Vorbis nor Opus");
            }
            if (rate <= 0 || channels <= 0) Fail(file, "the stream header has zero channels or rate");
            first = false;
        } else if (pageSerial == serial) {
            const int64_t granule = I64(page + 6);
            // A position of -1 marks a page on which no packet ends, so the earlier position
            // stands.
            if (granule >= 0) lastGranule = granule;
        }
        pos += 27 + segments + bodySize;
    }
    if (first) Fail(file, "has no pages");
    // Opus counts its pre-skip in the positions although it is not played: 96312 less 312 is 96000
    // samples, 2 seconds at 48 kHz. If no page gave a position, the result is negative and refused
    // below.
    const int64_t samples = lastGranule - preSkip;
    if (samples <= 0) Fail(file, "holds no samples");
    // The length alone would let a stream that cannot be decoded pass until a
    // device tried to play it.
    if (vorbis) {
        const std::string problem = VorbisHeaderProblem(b);
        if (!problem.empty()) Fail(file, problem);
    }
    return {static_cast<double>(samples) / rate, rate, channels, {}};
}

}  // namespace

ClipInfo ReadClipInfo(const std::string& file) {
    // Read in one go, and only a regular file of a sound's size: a folder or
    // a pipe named as a clip is refused rather than waited on.
    std::string text, error;
    if (!ReadBoundedFile(file, kMaxSoundBytes, text, error)) Fail(file, "the sound file " + error);
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    // The length is tested first, so a file shorter than four bytes falls through to the last
    // Fail.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return ReadWav(file, bytes);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return ReadOgg(file, bytes);
    Fail(file, "is neither a WAV nor an OGG file");
}

}  // namespace engine
