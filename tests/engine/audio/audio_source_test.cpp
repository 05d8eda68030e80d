/*
 * Drives AudioSource components on the silent backend and checks when they start, when they stop
 * and how loud they are. Time is game time: it moves on by the fixed steps passed to Frame, so a
 * clip's end can be worked out in frames. Results are read from the source itself, from the audio
 * system's sounding count and gains, and from counted lines of the captured trace. Trace counts
 * run over the whole test, so expected numbers include earlier plays and stops that match the same
 * parts. The last test needs no audio system and checks a scene's clips against the files on disk.
 */
#include <cmath>

#include "audio_fixture.h"
#include "engine/scene/entity.h"

using namespace engine;
using namespace audiotest;

namespace {

class AudioSourceTest : public AudioFixture {};

TEST_F(AudioSourceTest, PlaysForExactlyItsClipLengthInGameTime) {
    struct Case {
        const char* clip;
        float fps;
    } cases[] = {{"jump.wav", 60}, {"crystal_chime.wav", 60}, {"explosion.wav", 30},
                 {"button_click.wav", 144}, {"growl.wav", 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clip) + " at " + std::to_string(c.fps) + " fps");
        // Drops the previous case's source, so the sounding count below covers this clip alone.
        rt->GetScene().Clear();
        AudioSource& src = Source("Speaker", c.clip);
        // Read straight from the file, so ClipLength is checked against a second route to the same
        // number.
        const double length = ReadClipInfo(std::string(SHARDHOP_ASSET_DIR) + "/sounds/" + c.clip).seconds;
        EXPECT_NEAR(src.ClipLength(), length, 1e-6);
        src.Play();
        const double start = rt->Clock().Time();
        // A negative firstSilent means the source has not been seen silent yet; it ends the loop
        // once set and is what the assertion below tests.
        double lastPlaying = start, firstSilent = -1.0;
        // The cap keeps a clip that never ends from hanging the test; even at 144 fps it allows
        // about 6.9 s.
        for (int i = 0; i < 1000 && firstSilent < 0; ++i) {
            rt->Frame(1.0f / c.fps);
            if (src.IsPlaying())
                lastPlaying = rt->Clock().Time();
            else
                firstSilent = rt->Clock().Time();
        }
        ASSERT_GT(firstSilent, 0.0) << "never stopped";
        // For the 0.28 s jump.wav at 60 fps, frame 16 (0.267 s) may still play and frame 17 (0.283
        // s) must be silent, which is less than one frame late.
        EXPECT_LT(lastPlaying - start, length) << "still playing after its length";
        // The small allowance absorbs rounding from adding up float frame steps.
        EXPECT_GE(firstSilent - start, length - 1e-5) << "stopped before its length";
        EXPECT_LT(firstSilent - start, length + 1.0 / c.fps) << "stopped more than a frame late";
        EXPECT_EQ(audio.SoundingCount(), 0u) << "a finished clip leaves the mix";
    }
}

// The soundtrack's rhythm: play, wait the clip's length, play again.
Routine PlayTwice(AudioSource& src, std::vector<bool>& seen) {
    // A coroutine that keeps references across its waits, so both the source and the vector must
    // outlive it.
    src.Play();
    co_await Wait(src.ClipLength());
    // Sampled before the second Play, so it shows the state of the first play at the moment the
    // wait ends.
    seen.push_back(src.IsPlaying());
    src.Play();
    co_await Wait(0.1f);
    seen.push_back(src.IsPlaying());
}

TEST_F(AudioSourceTest, AWaitOfTheClipLengthEndsExactlyWhenTheClipDoes) {
    AudioSource& src = Source("Music", "crystal_chime.wav");
    std::vector<bool> seen;
    src.StartRoutine(PlayTwice(src, seen));
    // Two seconds cover it all: the first play ends at 0.7 s, the second sample falls at about 0.8
    // s and the second play ends at about 1.4 s.
    for (int i = 0; i < 120; ++i) rt->Frame(1.0f / 60.0f);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0]) << "the wait for its length ends with the clip";
    EXPECT_TRUE(seen[1]);
    EXPECT_EQ(TraceCount({"\"ev\":\"sound\"", "\"entity\":\"Music\"", "\"action\":\"play\""}), 2u);
    // The first play ran out in the frame the second began: one stop between
    // them, and one at the end of the second.
    EXPECT_EQ(TraceCount({"\"ev\":\"sound\"", "\"entity\":\"Music\"", "\"action\":\"stop\""}), 2u);
}

TEST_F(AudioSourceTest, StopIsTracedWhenTheSoundEndsHoweverItEnds) {
    AudioSource& ends = Source("Chime", "crystal_chime.wav");  // 0.7 s
    ends.Play();
    for (int i = 0; i < 41; ++i) rt->Frame(1.0f / 60.0f);
    EXPECT_EQ(TraceCount({"\"ev\":\"sound\"", "\"entity\":\"Chime\"", "\"action\":\"stop\""}), 0u);
    rt->Frame(1.0f / 60.0f);  // the 42nd frame reaches 0.7 s
    EXPECT_EQ(TraceCount({"\"ev\":\"sound\"", "\"entity\":\"Chime\"", "\"action\":\"stop\""}), 1u);

    // A looping clip has no end of its own, so the stop counted here can only come from the
    // deactivation, and it is traced without waiting for a frame.
    AudioSource& hidden = Source("Hero", "footsteps.wav", true);
    hidden.Play();
    hidden.GetEntity().SetActive(false);
    EXPECT_EQ(TraceCount({"\"ev\":\"sound\"", "\"entity\":\"Hero\"", "\"action\":\"stop\""}), 1u);

    AudioSource& unloaded = Source("Music", "footsteps.wav", true);
    unloaded.Play();
    // Called ahead of Clear so that the audio system knows of the unload before the sources go.
    audio.SceneClearing();
    rt->GetScene().Clear();
    EXPECT_EQ(TraceCount({"\"ev\":\"sound\"", "\"entity\":\"Music\"", "\"action\":\"stop\""}), 0u)
        << "a scene unload is not a stop of each source";
}

TEST_F(AudioSourceTest, PlayRestartsAPlayingClip) {
    AudioSource& src = Source("Growler", "growl.wav");  // 1.3 s
    src.Play();
    for (int i = 0; i < 60; ++i) rt->Frame(1.0f / 60.0f);  // 1 s in
    // Without a restart the clip would end at 1.3 s; with it the end moves to 2.3 s. The checks at
    // 2 s and, 18 frames later, at 2.3 s fall on either side of that.
    src.Play();
    for (int i = 0; i < 60; ++i) rt->Frame(1.0f / 60.0f);  // 2 s: 1 s into the second play
    EXPECT_TRUE(src.IsPlaying()) << "the restart runs its full length again";
    for (int i = 0; i < 18; ++i) rt->Frame(1.0f / 60.0f);
    EXPECT_FALSE(src.IsPlaying());
    EXPECT_EQ(TraceCount({"\"ev\":\"sound\"", "\"action\":\"play\""}), 2u);
}

TEST_F(AudioSourceTest, StopEndsItOnceAndIsTracedOnlyWhenSomethingStopped) {
    AudioSource& src = Source("Feet", "footsteps.wav", true);
    src.Play();
    for (int i = 0; i < 120; ++i) rt->Frame(1.0f / 60.0f);
    EXPECT_TRUE(src.IsPlaying()) << "a looping source plays past its length";
    for (int i = 0; i < 5; ++i) {  // the hero stops its footsteps every idle frame
        // Five calls but one stop line expected: stopping a silent source must leave no trace.
        src.Stop();
        rt->Frame(1.0f / 60.0f);
    }
    EXPECT_FALSE(src.IsPlaying());
    EXPECT_EQ(TraceCount({"\"ev\":\"sound\"", "\"entity\":\"Feet\"", "\"action\":\"stop\""}), 1u);
    EXPECT_EQ(audio.SoundingCount(), 0u);
}

TEST_F(AudioSourceTest, DeactivationSilencesAndAnInactiveSourceDoesNotStart) {
    AudioSource& src = Source("Hero", "hurt.wav");
    src.Play();
    src.GetEntity().SetActive(false);
    EXPECT_FALSE(src.IsPlaying());
    // Play on an inactive entity is ignored without an error and without a play line, so the count
    // below stays at 1.
    src.Play();
    EXPECT_FALSE(src.IsPlaying());
    EXPECT_EQ(TraceCount({"\"ev\":\"sound\"", "\"action\":\"play\""}), 1u);
    src.GetEntity().SetActive(true);
    src.Play();
    EXPECT_TRUE(src.IsPlaying());
    // A frame runs before the count is read, so the removal need not take effect at once.
    rt->GetScene().Remove(src.GetEntity());
    rt->Frame(1.0f / 60.0f);
    EXPECT_EQ(audio.SoundingCount(), 0u) << "a removed source leaves the mix";
}

TEST_F(AudioSourceTest, SetClipChangesLengthAndStopsTheOldClip) {
    AudioSource& src = Source("Box", "jump.wav");
    src.Play();
    // The clip's type picks the folder: a MusicClip path gains the music/ prefix and makes the
    // source count as music.
    src.SetClip(Asset<MusicClip>{{"meadow_loop.ogg"}});
    EXPECT_FALSE(src.IsPlaying());
    EXPECT_TRUE(src.IsMusic());
    EXPECT_EQ(src.ClipPath(), "music/meadow_loop.ogg");
    EXPECT_NEAR(src.ClipLength(), 8.0f, 1e-3f);
    src.SetClip(Asset<SoundClip>{{"jump.wav"}});
    EXPECT_FALSE(src.IsMusic());
    EXPECT_NEAR(src.ClipLength(), 0.28f, 1e-3f);
    EXPECT_THROW(src.SetClip(Asset<SoundClip>{{"missing.wav"}}), AudioError);
    // This file does exist in the music folder, so the error must come from the path leaving
    // sounds/, not from a missing file.
    EXPECT_THROW(src.SetClip(Asset<SoundClip>{{"../music/menu_loop.ogg"}}), AudioError)
        << "a clip path may not leave its folder";
}

TEST_F(AudioSourceTest, AMissingClipIsAnErrorAtCreationNamingFileAndEntity) {
    // Stays empty if nothing is thrown, which makes both searches below fail.
    std::string message;
    try {
        Source("Trap", "no_such_sound.wav");
    } catch (const AudioError& e) {
        message = e.what();
    }
    EXPECT_NE(message.find("sounds/no_such_sound.wav"), std::string::npos) << message;
    EXPECT_NE(message.find("Trap"), std::string::npos) << message;
}

TEST_F(AudioSourceTest, PlayOnCreateStartsAClonedEffect) {
    Scene& s = rt->GetScene();
    // Built by hand because playOnCreate has to be set before FinishBuild, which is where creation
    // happens and the sound starts.
    s.BeginBuild("Test");
    Entity& e = s.CreateEntity("Poof");
    auto& src = e.Add<AudioSource>();
    src.clip.path = "poof.wav";
    src.playOnCreate = true;
    EXPECT_FALSE(src.IsPlaying());
    s.FinishBuild();
    EXPECT_TRUE(src.IsPlaying());
}

// Loudness: nothing without a listener; the one enabled last hears; spatial
// sources fade between min and max distance; music and sound settings apart.
TEST_F(AudioSourceTest, GainFollowsListenerDistanceAndVolumeSettings) {
    Scene& s = rt->GetScene();
    s.BeginBuild("Test");
    Entity& cam = s.CreateEntity("MainCamera");
    auto& camEar = cam.Add<AudioListener>();
    Entity& hero = s.CreateEntity("Player");
    auto& heroEar = hero.Add<AudioListener>();
    heroEar.enabled = false;
    Entity& box = s.CreateEntity("Box");
    auto& src = box.Add<AudioSource>();
    src.clip.path = "stomp.wav";
    src.volume = 0.8f;
    s.FinishBuild();

    EXPECT_EQ(audio.ActiveListener(), &camEar);
    EXPECT_FLOAT_EQ(audio.GainOf(src), 0.8f);
    // Both listeners are now enabled, and the one enabled last wins.
    heroEar.SetEnabled(true);
    EXPECT_EQ(audio.ActiveListener(), &heroEar);
    camEar.SetEnabled(false);
    // An enabled listener on an inactive entity does not hear either, so with the camera's
    // disabled none is left.
    hero.SetActive(false);
    EXPECT_EQ(audio.ActiveListener(), nullptr);
    EXPECT_FLOAT_EQ(audio.GainOf(src), 0.0f) << "no listener, nothing heard";
    camEar.SetEnabled(true);

    src.spatialBlend = 1.0f;
    src.minDistance = 2.0f;
    src.maxDistance = 12.0f;
    struct Case {
        float distance, gain;
    } cases[] = {{0, 0.8f}, {2, 0.8f}, {7, 0.4f}, {12, 0}, {40, 0}};
    for (const Case& c : cases) {
        box.SetPosition({c.distance, 0, 0});
        EXPECT_NEAR(audio.GainOf(src), c.gain, 1e-5f) << "at " << c.distance;
    }
    // Half the gain ignores distance and half follows it: at maxDistance that gives 0.8 * (0.5 * 1
    // + 0.5 * 0) = 0.4.
    src.spatialBlend = 0.5f;
    box.SetPosition({12, 0, 0});
    EXPECT_NEAR(audio.GainOf(src), 0.4f, 1e-5f);

    // With no spatial part the box's distance of 12 no longer matters, leaving volume times
    // setting: 0.8 * 0.5 = 0.4 as a sound, 0.8 * 0.25 = 0.2 once the clip is music.
    src.spatialBlend = 0.0f;
    audio.SetSoundVolume(0.5f);
    audio.SetMusicVolume(0.25f);
    EXPECT_NEAR(audio.GainOf(src), 0.4f, 1e-5f);
    src.SetClip(Asset<MusicClip>{{"menu_loop.ogg"}});
    EXPECT_NEAR(audio.GainOf(src), 0.2f, 1e-5f);
}

}  // namespace

namespace {

TEST(SoundSceneCheck, ReportsClipsThatCannotBePlayed) {
    Runtime r;
    Scene& s = r.GetScene();
    s.BeginBuild("Level-1");
    for (const char* clip : {"click.wav", "broken.wav", "gone.wav"}) {
        Entity& e = s.CreateEntity(std::string("Speaker_") + clip);
        e.Add<AudioSource>().clip.path = clip;
    }
    std::vector<std::string> problems;
    // Runs while the scene is still being built: FinishBuild is never called, so the bad clips are
    // reported as a list instead of thrown at creation.
    CheckSounds(s, SHARDHOP_TEST_DATA, problems);
    // click.wav passes, and the other two are reported in the order their entities were created.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("sounds/broken.wav"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("Speaker_broken.wav"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("sounds/gone.wav"), std::string::npos) << problems[1];
}

}  // namespace
