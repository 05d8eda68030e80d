// The device backend on SDL's dummy driver: real decoding and mixing, no
// speaker needed. The mixer's output is tapped after mixing, so a clip that
// starts but sounds like nothing is caught, and so is one that plays on after
// it was stopped.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/sdl/sdl_mixer_backend.h"

using namespace engine;

namespace {

// The loudest sample of everything mixed since Reset, and how many buffers
// the device has taken. Filled on the audio thread.
struct MixTap {
    std::atomic<int32_t> peak{0};
    std::atomic<int64_t> buffers{0};

    static void Listen(void* self, Uint8* stream, int len) {
        auto& tap = *static_cast<MixTap*>(self);
        const auto* samples = reinterpret_cast<const int16_t*>(stream);
        int32_t loudest = 0;
        for (int i = 0; i < len / 2; ++i) loudest = std::max(loudest, std::abs(static_cast<int32_t>(samples[i])));
        // Only ever raised: a reset between this buffer's start and end stays.
        for (int32_t was = tap.peak; loudest > was && !tap.peak.compare_exchange_weak(was, loudest);) {
        }
        ++tap.buffers;
    }

    // Waits for `count` more buffers (false when the device stopped taking
    // them: a broken driver fails the test instead of passing it).
    bool Await(int64_t count) const {
        const int64_t until = buffers + count;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (buffers < until) {
            if (std::chrono::steady_clock::now() > give_up) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // The loudest sample of the next `count` buffers, after the one being
    // mixed now has gone out; -1 if the device stopped.
    int32_t PeakOfNext(int64_t count) {
        if (!Await(1)) return -1;
        peak = 0;
        return Await(count) ? peak.load() : -1;
    }
};

// A 16-bit stereo PCM file of `seconds` of digital silence.
std::string WriteSilentWav(const std::filesystem::path& path, double seconds) {
    const uint32_t rate = 44100, frames = static_cast<uint32_t>(seconds * rate), bytes = frames * 4;
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4), u32(36 + bytes), f.write("WAVEfmt ", 8), u32(16);
    u16(1), u16(2), u32(rate), u32(rate * 4), u16(4), u16(16);
    f.write("data", 4), u32(bytes);
    const std::string zeros(bytes, '\0');
    f.write(zeros.data(), zeros.size());
    return path.string();
}

class SdlMixerBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        backend_ = std::make_unique<SdlMixerBackend>();
        if (!backend_->Ok()) GTEST_SKIP() << backend_->Error();
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
        ASSERT_EQ(format, AUDIO_S16SYS) << "the tap reads 16-bit samples";
        Mix_SetPostMix(&MixTap::Listen, &tap_);
    }
    void TearDown() override {
        if (backend_ && backend_->Ok()) Mix_SetPostMix(nullptr, nullptr);
        backend_.reset();
    }
    static std::string Asset(const std::string& name) { return std::string(SHARDHOP_ASSET_DIR) + "/" + name; }

    MixTap tap_;  // outlives the backend, which closes the device
    std::unique_ptr<SdlMixerBackend> backend_;
};

// About -40 dB under full scale: quieter than any clip the game plays, far
// louder than dithering noise.
constexpr int32_t kAudible = 300;

TEST_F(SdlMixerBackendTest, AClipSoundsWhilePlayingAndFallsSilentWhenStopped) {
    // This run's own folder: two builds' tests may run side by side.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("shardhop_mixer_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        std::string file;
        double seconds;
        bool sounds;
    };
    for (const Case& c : {Case{Asset("sounds/jump.wav"), 0.28, true},
                          Case{Asset("music/menu_loop.ogg"), 9.2307, true},
                          Case{WriteSilentWav(dir / "silence.wav", 0.5), 0.5, false}}) {
        SCOPED_TRACE(c.file);
        EXPECT_NEAR(backend_->Load(c.file).seconds, c.seconds, 1e-3);
        ASSERT_EQ(tap_.PeakOfNext(3), 0) << "nothing plays yet";

        // Looped, so the clip is still playing however slowly the device runs.
        const VoiceId voice = backend_->Start(c.file, 1.0f, true);
        ASSERT_NE(voice, 0u);
        const int32_t playing = tap_.PeakOfNext(6);
        ASSERT_GE(playing, 0) << "the device stopped taking buffers";
        if (c.sounds) {
            EXPECT_GT(playing, kAudible);
            // Its gain reaches the mix: none is silence, and it comes back.
            backend_->SetGain(voice, 0.0f);
            EXPECT_EQ(tap_.PeakOfNext(3), 0);
            backend_->SetGain(voice, 1.0f);
            EXPECT_GT(tap_.PeakOfNext(6), kAudible);
        } else {
            EXPECT_EQ(playing, 0) << "an all-zero clip must measure as silent";
        }

        backend_->Stop(voice);
        EXPECT_EQ(backend_->ChannelOf(voice), -1);
        EXPECT_EQ(tap_.PeakOfNext(4), 0) << "a stopped clip plays on";
        backend_->Stop(voice);  // stopping twice is harmless
    }
    std::filesystem::remove_all(dir);
}

TEST_F(SdlMixerBackendTest, GrowsPastItsFirstChannelsAndRefusesMissingFiles) {
    const std::string jump = Asset("sounds/jump.wav"), loop = Asset("sounds/footsteps.wav");
    backend_->Load(jump);
    backend_->Load(loop);
    const VoiceId a = backend_->Start(jump, 1.0f, false);
    const VoiceId b = backend_->Start(loop, 0.5f, true);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);

    // More voices than the first set of channels: the mixer grows, and a
    // voice on a grown channel is heard.
    std::vector<VoiceId> many;
    for (int i = 0; i < 40; ++i) many.push_back(backend_->Start(loop, 0.1f, true));
    for (VoiceId v : many) EXPECT_GE(backend_->ChannelOf(v), 0);
    const VoiceId late = backend_->Start(jump, 1.0f, true);
    EXPECT_GE(backend_->ChannelOf(late), 32);
    backend_->Stop(a);
    backend_->Stop(b);
    for (VoiceId v : many) backend_->Stop(v);
    EXPECT_GT(tap_.PeakOfNext(6), kAudible);
    backend_->Stop(late);
    EXPECT_EQ(tap_.PeakOfNext(4), 0);

    EXPECT_THROW(backend_->Load(Asset("sounds/none.wav")), AudioError);
}

TEST_F(SdlMixerBackendTest, SoundsAreDecodedOnceAndMusicStreams) {
    EXPECT_EQ(backend_->DecodedBytes(), 0u);
    // A sound is held decoded at the device's rate: 0.28 s of 16-bit stereo
    // at 44.1 kHz, whatever the file's own rate.
    backend_->Load(Asset("sounds/jump.wav"));
    backend_->Load(Asset("sounds/jump.wav"));
    EXPECT_EQ(backend_->DecodedCount(), 1u);
    EXPECT_NEAR(static_cast<double>(backend_->DecodedBytes()), 0.28 * 44100 * 4, 0.01 * 44100 * 4);
    const size_t sounds = backend_->DecodedBytes();

    // Music is checked when loaded, then streamed from its file: nothing of
    // it is decoded ahead, and it is heard.
    const std::string menu = Asset("music/menu_loop.ogg"), meadow = Asset("music/meadow_loop.ogg");
    backend_->Load(menu);
    backend_->Load(meadow);
    EXPECT_EQ(backend_->DecodedBytes(), sounds);
    const VoiceId m = backend_->Start(menu, 1.0f, true);
    ASSERT_NE(m, 0u);
    EXPECT_TRUE(backend_->Streaming(m));
    EXPECT_EQ(backend_->ChannelOf(m), -1);
    EXPECT_EQ(backend_->StreamingCount(), 1u);
    EXPECT_GT(tap_.PeakOfNext(6), kAudible);
    // Paused, the stream holds too.
    backend_->SetPaused(true);
    EXPECT_EQ(tap_.PeakOfNext(3), 0);
    backend_->SetPaused(false);
    EXPECT_GT(tap_.PeakOfNext(6), kAudible);

    // A second piece while the first streams is decoded and plays as a sound,
    // so the two can overlap; alone it is heard.
    const VoiceId f = backend_->Start(meadow, 1.0f, true);
    EXPECT_GE(backend_->ChannelOf(f), 0);
    EXPECT_FALSE(backend_->Streaming(f));
    EXPECT_EQ(backend_->DecodedCount(), 2u);
    EXPECT_GT(backend_->DecodedBytes(), sounds);
    backend_->Stop(m);
    EXPECT_FALSE(backend_->Streaming(m));
    EXPECT_EQ(backend_->StreamingCount(), 0u);
    EXPECT_GT(tap_.PeakOfNext(6), kAudible);
    backend_->Stop(f);
    EXPECT_EQ(tap_.PeakOfNext(4), 0);

    // Once the stream is let go, the next piece takes it.
    const VoiceId again = backend_->Start(menu, 1.0f, false);
    EXPECT_TRUE(backend_->Streaming(again));
    EXPECT_NE(again, m);
    backend_->Stop(again);

    // A file that is not Ogg under an Ogg name is refused when loaded.
    const std::filesystem::path bad = std::filesystem::temp_directory_path() / "shardhop_not_music.ogg";
    std::ofstream(bad) << "RIFF, not Ogg";
    EXPECT_THROW(backend_->Load(bad.string()), AudioError);
    std::filesystem::remove(bad);
}

}  // namespace
