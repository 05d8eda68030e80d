// The committed clips are real sound: readable, in the game's format, and
// neither silent nor clipped flat. Effects are WAV; music is Ogg Vorbis, and
// the length the game reads from its pages is the length a decoder plays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/clip_info.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

using namespace engine;

namespace {

// Loud enough to hear, and not clipped flat.
void ExpectAudible(const std::vector<int16_t>& samples) {
    ASSERT_FALSE(samples.empty());
    double sum = 0;
    int peak = 0;
    size_t pinned = 0;
    for (int16_t v : samples) {
        sum += double(v) * v;
        peak = std::max(peak, std::abs(int(v)));
        pinned += std::abs(int(v)) >= 32767;
    }
    const double rms = std::sqrt(sum / samples.size()) / 32767.0;
    EXPECT_GT(rms, 0.05) << "too quiet to hear";
    EXPECT_GT(peak, 16000);
    EXPECT_LT(pinned, samples.size() / 100) << "clipped flat";
}

std::vector<std::filesystem::path> Files(const char* dir) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(SHARDHOP_ASSET_DIR) + "/" + dir))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(SoundAssets, EveryEffectIsMono22kHz16BitWavAndAudible) {
    const std::vector<std::string> expected = {
        "sounds/crystal_chime.wav", "sounds/jump.wav", "sounds/hurt.wav", "sounds/splash_fall.wav",
        "sounds/win_fanfare.wav", "sounds/lose.wav", "sounds/revive.wav", "sounds/footsteps.wav",
        "sounds/button_click.wav", "sounds/poof.wav", "sounds/explosion.wav", "sounds/growl.wav"};
    for (const auto& e : expected)
        EXPECT_TRUE(std::filesystem::exists(std::string(SHARDHOP_ASSET_DIR) + "/" + e)) << e;

    for (const auto& file : Files("sounds")) {
        const std::string path = file.string();
        SCOPED_TRACE(path);
        ASSERT_EQ(file.extension(), ".wav");
        const ClipInfo info = ReadClipInfo(path);
        EXPECT_EQ(info.sampleRate, 22050);
        EXPECT_EQ(info.channels, 1);
        EXPECT_GT(info.seconds, 0.04);
        EXPECT_LT(info.seconds, 3.0) << "effects stay short";

        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 44u);
        // 16-bit frames: the size after the plain 44-byte header matches the length.
        std::vector<int16_t> samples((bytes.size() - 44) / 2);
        std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
        EXPECT_NEAR(samples.size() / 22050.0, info.seconds, 1e-9);
        ExpectAudible(samples);
    }
}

TEST(SoundAssets, EveryMusicPieceIsOggVorbisOfTheLengthItPlays) {
    const std::vector<std::string> expected = {
        "menu_loop.ogg", "battle_1.ogg", "beach_sunny_shore.ogg", "snow_frost_trail.ogg", "snow_aurora_drift.ogg",
        "desert_dune_run.ogg", "desert_mirage.ogg", "flat_windmill_road.ogg", "flat_green_fields.ogg"};
    for (const auto& e : expected)
        EXPECT_TRUE(std::filesystem::exists(std::string(SHARDHOP_ASSET_DIR) + "/music/" + e)) << e;

    SilentAudioBackend headless;
    for (const auto& file : Files("music")) {
        const std::string path = file.string();
        SCOPED_TRACE(path);
        EXPECT_EQ(file.extension(), ".ogg") << "music is stored compressed";
        const ClipInfo info = headless.Load(path);
        EXPECT_EQ(info.sampleRate, 22050);
        EXPECT_EQ(info.channels, 1);
        // The short loops repeat under the menu; every other piece runs a
        // minute or more, so that a level or a battle does not hear one
        // phrase over and over.
        const bool loop = file.stem().string().ends_with("_loop");
        EXPECT_GE(info.seconds, loop ? 4.0 : 60.0);
        EXPECT_LT(info.seconds, 120.0);

        int channels = 0, rate = 0;
        short* decoded = nullptr;
        const int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &decoded);
        ASSERT_GT(frames, 0) << "the decoder cannot read it";
        std::vector<int16_t> samples(decoded, decoded + static_cast<size_t>(frames) * channels);
        std::free(decoded);
        EXPECT_EQ(rate, info.sampleRate);
        // The soundtrack moves on when the game thinks a piece is over: that
        // must be exactly when its last sample has played.
        EXPECT_NEAR(info.seconds * rate, frames, 1e-6);
        ExpectAudible(samples);
    }
}

}  // namespace
