#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/clip_info.h"

using namespace engine;

namespace {

using Bytes = std::vector<uint8_t>;

// Lowest byte first, as both formats store numbers: 0x5eed becomes ED 5E. The wider versions build
// on this one, low half first.
void Put16(Bytes& b, uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void Put64(Bytes& b, uint64_t v) {
    Put32(b, static_cast<uint32_t>(v));
    Put32(b, static_cast<uint32_t>(v >> 32));
}
// Writes the characters without the closing zero, as chunk and page tags need.
void PutText(Bytes& b, const char* s) {
    while (*s) b.push_back(static_cast<uint8_t>(*s++));
}

struct WavSpec {
    uint32_t rate = 22050;
    uint16_t channels = 1;
    uint16_t bits = 16;
    uint32_t frames = 22050;
    uint32_t extraChunk = 0;   // a LIST chunk of this many bytes before "data" (odd sizes get padded)
    int64_t declaredData = -1; // data size written in the header; -1: the real size
    uint32_t cutBytes = 0;     // bytes missing from the end of the file
};

Bytes Wav(const WavSpec& s) {
    // Bytes for one frame, that is one sample of every channel: 16-bit stereo gives 2 * 16 / 8 =
    // 4.
    const uint32_t block = s.channels * s.bits / 8;
    const uint32_t data = s.frames * block;
    Bytes b;
    PutText(b, "RIFF");
    Put32(b, 0);  // the total is not checked by readers; real writers get it wrong too
    PutText(b, "WAVEfmt ");
    Put32(b, 16);
    // Format 1 is uncompressed PCM.
    Put16(b, 1);
    Put16(b, s.channels);
    Put32(b, s.rate);
    Put32(b, s.rate * block);
    Put16(b, block);
    Put16(b, s.bits);
    if (s.extraChunk) {
        PutText(b, "LIST");
        // The header carries the unpadded size while the body is rounded up to an even length.
        // With 7, eight bytes follow, and a reader that skips only seven would miss the "data"
        // tag.
        Put32(b, s.extraChunk);
        b.insert(b.end(), s.extraChunk + (s.extraChunk & 1), 'x');
    }
    PutText(b, "data");
    // The field is 64 bits wide so that -1 can mean "use the real size" while 0xFFFFFFFF can still
    // be written.
    Put32(b, s.declaredData >= 0 ? static_cast<uint32_t>(s.declaredData) : data);
    b.insert(b.end(), data, 0);
    // The header keeps the full size, so it promises more than the file holds. cutBytes may not
    // exceed the size built so far, or the unsigned subtraction wraps.
    b.resize(b.size() - s.cutBytes);
    return b;
}

// One Ogg page of a single segment.
void PutPage(Bytes& b, uint32_t serial, int64_t granule, const Bytes& body) {
    PutText(b, "OggS");
    b.push_back(0);
    b.push_back(0);
    Put64(b, static_cast<uint64_t>(granule));
    Put32(b, serial);
    Put32(b, 0);
    Put32(b, 0);  // checksum: readers of the length do not verify it
    b.push_back(1);
    b.push_back(static_cast<uint8_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
}

// An Ogg stream: a first page carrying the codec's identification header,
// then audio pages whose granule positions count samples. Its Vorbis headers
// stop at the identification, so it only serves files refused before decoding.
Bytes Ogg(const char* codec, uint32_t rate, uint8_t channels, std::vector<int64_t> granules, uint16_t preSkip = 0) {
    Bytes b;
    auto page = [&](int64_t granule, const Bytes& body) { PutPage(b, 0x5eed, granule, body); };
    Bytes id;
    if (std::string(codec) == "vorbis") {
        id.push_back(1);
        PutText(id, "vorbis");
        Put32(id, 0);
        id.push_back(channels);
        Put32(id, rate);
        id.insert(id.end(), 14, 0);
        id.push_back(1);
    } else {
        PutText(id, "OpusHead");
        id.push_back(1);
        id.push_back(channels);
        Put16(id, preSkip);
        Put32(id, rate);
        id.insert(id.end(), 3, 0);
    }
    page(0, id);
    for (int64_t g : granules) page(g, Bytes(40, 0x55));
    return b;
}

// A real mono 22050 Hz Vorbis stream's header pages (from a committed piece:
// the headers are whole pages of their own, ahead of the audio), then audio
// pages of our own whose granule positions count samples.
Bytes RealVorbis(std::vector<int64_t> granules) {
    std::ifstream in(std::string(SHARDHOP_ASSET_DIR) + "/music/menu_loop.ogg", std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t pos = 0;
    uint32_t serial = 0;
    while (pos + 27 < file.size()) {
        const uint8_t* page = file.data() + pos;
        int64_t granule = 0;
        for (int i = 7; i >= 0; --i) granule = (granule << 8) | page[6 + i];
        serial = page[14] | (page[15] << 8) | (page[16] << 16) | (uint32_t(page[17]) << 24);
        if (granule > 0) break;  // the first audio page
        size_t size = 27 + page[26];
        for (int i = 0; i < page[26]; ++i) size += page[27 + i];
        pos += size;
    }
    Bytes b(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(pos));
    for (int64_t g : granules) PutPage(b, serial, g, Bytes(40, 0x55));
    return b;
}

class ClipInfoTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const Bytes& bytes) {
        const std::string path = (std::filesystem::temp_directory_path() / ("shardhop_clip_" + name)).string();
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        // Remembered so that the destructor can delete it even when an assertion ends the test
        // early.
        written.push_back(path);
        return path;
    }
    ~ClipInfoTest() override {
        for (const auto& p : written) std::filesystem::remove(p);
    }
    std::vector<std::string> written;
};

TEST_F(ClipInfoTest, LengthComesFromTheHeaders) {
    struct Case {
        const char* name;
        Bytes bytes;
        double seconds;
        int rate, channels;
    } cases[] = {
        {"mono.wav", Wav({}), 1.0, 22050, 1},
        {"stereo44.wav", Wav({.rate = 44100, .channels = 2, .frames = 66150}), 1.5, 44100, 2},
        {"8bit.wav", Wav({.rate = 8000, .bits = 8, .frames = 2000}), 0.25, 8000, 1},
        {"list_before_data.wav", Wav({.frames = 11025, .extraChunk = 7}), 0.5, 22050, 1},
        {"open_size.wav", Wav({.frames = 2205, .declaredData = 0xFFFFFFFF}), 0.1, 22050, 1},
        {"cut_short.wav", Wav({.frames = 22050, .cutBytes = 22050}), 0.5, 22050, 1},
        {"vorbis.ogg", RealVorbis({22050, 44100, 55125}), 2.5, 22050, 1},
        {"vorbis_unknown_granule.ogg", RealVorbis({11025, -1}), 0.5, 22050, 1},
        {"opus.ogg", Ogg("opus", 48000, 1, {48000 + 312, 96000 + 312}, 312), 2.0, 48000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ClipInfo info = ReadClipInfo(Write(c.name, c.bytes));
        EXPECT_NEAR(info.seconds, c.seconds, 1e-9);
        EXPECT_EQ(info.sampleRate, c.rate);
        EXPECT_EQ(info.channels, c.channels);
    }
}

TEST_F(ClipInfoTest, DamagedFilesAreErrorsNamingTheFile) {
    Bytes noFormat;
    PutText(noFormat, "RIFF");
    Put32(noFormat, 0);
    PutText(noFormat, "WAVEdata");
    Put32(noFormat, 4);
    Put32(noFormat, 0);
    Bytes notOgg = Ogg("vorbis", 22050, 1, {100});
    notOgg[29] = 'X';  // the identification header's "vorbis" no longer reads so
    Bytes noData = Wav({});
    noData.resize(36);  // the format chunk and nothing after it
    Bytes brokenPage = Ogg("vorbis", 22050, 1, {100, 200});
    brokenPage[brokenPage.size() - 68] = 'Z';  // the last page's capture pattern (a page is 68 bytes)
    // A stream whose pages and length read well but whose codebooks do not:
    // the setup header's packet type is spoilt.
    Bytes badCodebooks = RealVorbis({22050});
    const char setup[] = "\x05vorbis";
    const auto at = std::search(badCodebooks.begin(), badCodebooks.end(), setup, setup + 7);
    ASSERT_NE(at, badCodebooks.end());
    *at = 0x07;
    Bytes headersOnly = RealVorbis({});  // a file cut off after its headers
    struct Case {
        const char* name;
        Bytes bytes;
        const char* says;
    } cases[] = {
        {"text.wav", Bytes{'h', 'e', 'l', 'l', 'o'}, "neither a WAV nor an OGG"},
        {"empty.wav", Wav({.frames = 0}), "no samples"},
        {"no_format.wav", noFormat, "before the format"},
        {"no_data.wav", noData, "no sample data"},
        {"zero_rate.wav", Wav({.rate = 0}), "zero"},
        {"unknown_codec.ogg", notOgg, "neither Vorbis nor Opus"},
        {"broken_page.ogg", brokenPage, "damaged page"},
        {"no_audio.ogg", Ogg("vorbis", 22050, 1, {}), "no samples"},
        {"bad_codebooks.ogg", badCodebooks, "codebook header is damaged"},
        {"headers_only.ogg", headersOnly, "no samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.name, c.bytes);
        try {
            ReadClipInfo(path);
            ADD_FAILURE() << "read without an error";
        } catch (const AudioError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find(path), std::string::npos) << m;
            EXPECT_NE(m.find(c.says), std::string::npos) << m;
        }
    }
    EXPECT_THROW(ReadClipInfo("/nonexistent/sound.wav"), AudioError);
}

// A folder or a pipe in a clip's place is refused at once (a pipe with no
// writer would otherwise hold the load forever).
TEST_F(ClipInfoTest, OnlyRegularFilesAreRead) {
    const auto dir = std::filesystem::temp_directory_path() / ("shardhop_clip_dir_" + std::to_string(::getpid()));
    // Also creates dir itself, which has to exist before the pipe can be made in it.
    std::filesystem::create_directories(dir / "folder.wav");
    const std::string pipe = (dir / "pipe.wav").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char* says;
    } cases[] = {
        {(dir / "folder.wav").string(), "folder"},
        {pipe, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            ReadClipInfo(c.path);
            ADD_FAILURE() << "read without an error";
        } catch (const AudioError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find(c.path), std::string::npos) << m;
            EXPECT_NE(m.find(c.says), std::string::npos) << m;
        }
    }
    // These paths did not go through Write, so the fixture does not delete them.
    std::filesystem::remove_all(dir);
}

}  // namespace
