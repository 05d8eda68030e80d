// The device backend on SDL's dummy driver: real decoding and mixing, no
// speaker needed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/sdl/sdl_mixer_backend.h"

using namespace engine;

namespace {

TEST(SdlMixerBackend, LoadsStartsAndStopsRealClips) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlMixerBackend backend;
    if (!backend.Ok()) GTEST_SKIP() << backend.Error();
    const std::string jump = std::string(SHARDHOP_ASSET_DIR) + "/sounds/jump.wav";
    const std::string loop = std::string(SHARDHOP_ASSET_DIR) + "/sounds/footsteps.wav";
    EXPECT_NEAR(backend.Load(jump).seconds, 0.28, 1e-6);
    backend.Load(loop);

    const VoiceId a = backend.Start(jump, 1.0f, false);
    const VoiceId b = backend.Start(loop, 0.5f, true);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_GE(backend.ChannelOf(b), 0);
    backend.Stop(b);
    EXPECT_EQ(backend.ChannelOf(b), -1);
    backend.Stop(b);  // stopping twice is harmless
    backend.SetGain(a, 0.2f);

    // More voices than the first set of channels: the mixer grows.
    std::vector<VoiceId> many;
    for (int i = 0; i < 40; ++i) many.push_back(backend.Start(loop, 0.1f, true));
    for (VoiceId v : many) EXPECT_GE(backend.ChannelOf(v), 0);
    for (VoiceId v : many) backend.Stop(v);

    // Music is Ogg Vorbis: the mixer decodes it and plays it as any clip.
    const std::string music = std::string(SHARDHOP_ASSET_DIR) + "/music/menu_loop.ogg";
    EXPECT_NEAR(backend.Load(music).seconds, 9.2307, 1e-3);
    const VoiceId m = backend.Start(music, 0.6f, true);
    EXPECT_GE(backend.ChannelOf(m), 0);
    backend.Stop(m);

    EXPECT_THROW(backend.Load(std::string(SHARDHOP_ASSET_DIR) + "/sounds/none.wav"), AudioError);
}

}  // namespace
