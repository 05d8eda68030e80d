// The committed clips are real sound: readable, in the game's format, and
// neither silent nor clipped flat.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/clip_info.h"

using namespace engine;

namespace {

TEST(SoundAssets, EveryClipIsMono22kHz16BitAndAudible) {
    // The names pin down which clips must exist, and a missing one is printed by the failed check.
    // The loop further down also measures clips that are not on this list.
    const std::vector<std::string> expected = {
        "sounds/crystal_chime.wav", "sounds/jump.wav", "sounds/hurt.wav", "sounds/splash_fall.wav",
        "sounds/win_fanfare.wav", "sounds/lose.wav", "sounds/revive.wav", "sounds/footsteps.wav",
        "sounds/button_click.wav", "sounds/poof.wav", "sounds/explosion.wav", "sounds/growl.wav",
        "music/meadow_loop.wav", "music/cave_loop.wav", "music/battle_loop.wav"};
    for (const auto& e : expected)
        EXPECT_TRUE(std::filesystem::exists(std::string(SHARDHOP_ASSET_DIR) + "/" + e)) << e;

    int files = 0;
    for (const char* dir : {"sounds", "music"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(SHARDHOP_ASSET_DIR) + "/" + dir)) {
            if (entry.path().extension() != ".wav") continue;
            ++files;
            const std::string path = entry.path().string();
            SCOPED_TRACE(path);
            const ClipInfo info = ReadClipInfo(path);
            EXPECT_EQ(info.sampleRate, 22050);
            EXPECT_EQ(info.channels, 1);
            EXPECT_GT(info.seconds, 0.04);
            // Level soundtrack pieces run a minute or more; effects stay short.
            EXPECT_LT(info.seconds, std::string(dir) == "music" ? 120.0 : 3.0);

            std::ifstream in(path, std::ios::binary);
            std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // This stops the test instead of just recording a failure, because the subtraction
            // below is unsigned and would wrap to a huge count for a file shorter than its header.
            ASSERT_GT(bytes.size(), 44u);
            // 16-bit frames: the size after the plain 44-byte header matches the length.
            const size_t samples = (bytes.size() - 44) / 2;
            // With one channel, samples over rate is the duration: 12348 data bytes are 6174
            // samples, or 0.28 s. Extra bytes around the sound data would make the two lengths
            // disagree.
            EXPECT_NEAR(samples / 22050.0, info.seconds, 1e-9);
            double sum = 0;
            int peak = 0, pinned = 0;
            for (size_t i = 0; i < samples; ++i) {
                int16_t v;
                // Copying the two bytes avoids reading an int16_t through a misaligned char
                // pointer.
                std::memcpy(&v, bytes.data() + 44 + 2 * i, 2);
                sum += double(v) * v;
                peak = std::max(peak, std::abs(int(v)));
                // As an int, -32768 becomes 32768, so samples stuck at either end of the range
                // count as pinned.
                pinned += std::abs(int(v)) >= 32767;
            }
            const double rms = std::sqrt(sum / samples) / 32767.0;
            EXPECT_GT(rms, 0.05) << "too quiet to hear";
            EXPECT_GT(peak, 16000);
            // The limit is a whole number: 6174 samples give 61, so at most 60 may be pinned.
            EXPECT_LT(pinned, static_cast<int>(samples / 100)) << "clipped flat";
        }
    }
    // Guards against a pass in which the loop found few or no clips to measure.
    EXPECT_GE(files, 15);
}

}  // namespace
