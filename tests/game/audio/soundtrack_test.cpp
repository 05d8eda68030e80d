// The level's music and the enemies' growls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "support/game_world.h"
#include "app/app.h"
#include "engine/audio/audio_source.h"
#include "game/audio/background_soundtrack_script.h"
#include "game/audio/enemy_audio_loop.h"
#include "game/level/game_controller.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

using namespace engine;
using test_support::GameWorld;

namespace {

// A headless level holding only a controller and a soundtrack entity, for tests that time the
// music. The raw pointers refer to components added through `w`, so they are good only while this
// struct lives.
struct Level {
    GameWorld w;
    game::GameController* gc = nullptr;
    game::BackgroundSoundtrackScript* music = nullptr;
    AudioSource* source = nullptr;
    float length = 0.0f;
    explicit Level(std::vector<std::string> tracks) {
        gc = &w.Make("GameController", {}, "GameController").Add<game::GameController>();
        Entity& e = w.Make("Soundtrack");
        source = &e.Add<AudioSource>();
        music = &e.Add<game::BackgroundSoundtrackScript>();
        // The list is filled before `w.Start()`, so the script already has its tracks when the
        // level begins.
        for (auto& t : tracks) {
            Asset<MusicClip> a;
            a.path = t;
            music->loopAudioList.push_back(a);
        }
        w.Start();
        // Read after the start because nothing here gives the source a clip. With several tracks
        // this is the length of just one of them, so only the one-track tests measure time by it.
        length = source->ClipLength();
    }
    // Start times in seconds, taken from the world's record of sound events rather than from the
    // script's own state.
    std::vector<double> Plays() { return w.Times("sound", "Soundtrack", "play"); }
};

TEST(BackgroundSoundtrackScript, PlaysEachPickTwiceUntilTheLevelIsOver) {
    Level l({"meadow_loop.ogg"});
    ASSERT_GT(l.length, 1.0f);
    // Stopping halfway through a play keeps the count clear of frame rounding: starts fall at 0,
    // 1, 2, 3 and 4 lengths, which makes five.
    l.w.RunTo(l.length * 4.5);
    const auto plays = l.Plays();
    ASSERT_EQ(plays.size(), 5u) << "one track repeats for as long as the level runs";
    for (size_t i = 0; i < plays.size(); ++i) EXPECT_NEAR(plays[i], l.length * i, 2.0 / 60) << i;
}

TEST(BackgroundSoundtrackScript, TheEndIsNoticedOnlyWhenAPlayEndsAndARevivePlaysOn) {
    struct Case {
        const char* name;
        double overAt;     // in lengths of the track
        double revivedAt;  // -1: never
        size_t plays;      // by 6 lengths
        bool playingAtEnd;
    } cases[] = {
        {"over mid-play: that play runs out, no further one", 1.5, -1, 2, false},
        {"revived before the play ends: goes on", 1.2, 1.8, 6, true},
        {"revived after the play ended: the next play starts at the revive", 1.2, 2.3, 6, true},
        {"revived long after: the same", 0.5, 3.7, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Level l({"meadow_loop.ogg"});
        l.w.RunTo(l.length * c.overAt);
        l.gc->isGameOver = true;
        if (c.revivedAt >= 0) {
            l.w.RunTo(l.length * c.revivedAt);
            l.gc->isGameOver = false;
        }
        // Ends 0.1 s short of six lengths, because music that never paused would start a seventh
        // play right there.
        l.w.RunTo(l.length * 6 - 0.1);
        const auto plays = l.Plays();
        EXPECT_EQ(plays.size(), c.plays);
        EXPECT_EQ(l.source->IsPlaying(), c.playingAtEnd);
        if (c.revivedAt >= 0) {
            // The first play after the revive: at once, or when the running one ends.
            const double revived = l.length * c.revivedAt;
            double next = -1.0;
            // The small slack counts a play that starts at the very moment of the revive; `next`
            // keeps the first match only.
            for (double t : plays)
                if (t >= revived - 1e-6 && next < 0) next = t;
            ASSERT_GE(next, 0.0);
            // Plays that began on whole lengths also end on them, so a revive at 1.8 finds a play
            // that runs out at 2.
            const double ranOut = l.length * std::ceil(c.revivedAt);
            // True when the play during which the game ended was finished before the revive: over
            // at 1.2 ends at 2, which is before 2.3 but not before 1.8.
            const bool silent = std::ceil(c.overAt) < c.revivedAt;
            if (silent) {
                // Once silent, the music may lag the revive by up to `kReviveLook`, plus two
                // frames of rounding.
                EXPECT_LE(next - revived, game::BackgroundSoundtrackScript::kReviveLook + 2.0 / 60) << "within a moment";
            } else {
                EXPECT_NEAR(next, ranOut, 2.0 / 60) << "the running play went on to its end";
            }
        }
    }
}

// In the Beach levels a death just before a piece ends and a revive after it
// ended bring the music back within a second or two.
TEST(BackgroundSoundtrackScript, MusicComesBackAfterARevivePastThePiecesEnd) {
    for (const char* level : {"Level-5", "Level-10"}) {
        SCOPED_TRACE(level);
        // The process id and level name keep runs side by side from writing to the same files.
        const std::string stem = ::testing::TempDir() + "music_" + std::to_string(getpid()) + "_" + level;
        // The temporary stream closes at the end of this statement, so the script is fully on disk
        // before `app::Main` reads it.
        std::ofstream(stem + ".txt") << "0 ads rewarded ready\n68 warp Player tag:Floor\n71 tap ReviveButton\n80 quit\n";
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        ASSERT_EQ(app::Main({"--headless", "--scene", level, "--script", stem + ".txt", "--trace", stem + ".jsonl"},
                            out, err),
                  0);
        std::fclose(out);
        std::fclose(err);
        double died = -1, stopped = -1, revived = -1, playAgain = -1;
        std::ifstream in(stem + ".jsonl");
        for (std::string line; std::getline(in, line);) {
            const auto j = nlohmann::json::parse(line);
            const std::string ev = j.value("ev", ""), entity = j.value("entity", "");
            const double t = j["t"];
            // The conditional picks which variable is assigned, so each keeps the latest such
            // event.
            if (ev == "active" && entity == "Player") (j.value("value", true) ? revived : died) = t;
            // Stops before the death are ignored. The last one after it is kept, so a stop later
            // than the revive would fail the order check below.
            if (ev == "sound" && entity == "Soundtrack" && j.value("action", "") == "stop" && died > 0) stopped = t;
            if (ev == "sound" && entity == "Soundtrack" && j.value("action", "") == "play" && revived > 0 &&
                playAgain < 0)
                playAgain = t;
        }
        ASSERT_GT(died, 67.9);
        ASSERT_GT(stopped, died) << "the piece ended while the hero was dead";
        ASSERT_GT(revived, stopped);
        ASSERT_GT(playAgain, 0.0) << "the music came back";
        EXPECT_LE(playAgain - revived, 2.0);
    }
}

TEST(BackgroundSoundtrackScript, PicksAtRandomAndKeepsEachPickForTwoPlays) {
    // Three tracks of three different lengths: a play's length tells which it was.
    Level l({"meadow_loop.ogg", "cave_loop.ogg", "menu_loop.ogg"});
    l.w.RunTo(300.0);
    const auto plays = l.Plays();
    // 21 starts give ten complete pairs, enough draws for all three tracks to be expected among
    // them.
    ASSERT_GE(plays.size(), 21u);
    std::set<long> lengths;
    // Three starts in a row bound the two plays of one pick. Stepping by two keeps `i` on the
    // first play of a pair, and the bound skips a pair whose end was not recorded.
    for (size_t i = 0; i + 2 < plays.size(); i += 2) {
        const double first = plays[i + 1] - plays[i], second = plays[i + 2] - plays[i + 1];
        EXPECT_NEAR(first, second, 2.0 / 60) << "pick " << i / 2 << " is heard twice back to back";
        // Lengths are compared in tenths of a second, so a play of 12.34 s is stored as 123.
        lengths.insert(std::lround(first * 10));
    }
    EXPECT_GE(lengths.size(), 3u) << "the picks are drawn from the whole list";
}

// The world pieces are Ogg Vorbis: the next play starts as the last sample
// of the one before is heard, by the length a decoder finds in the file.
TEST(BackgroundSoundtrackScript, MovesOnAsEachOggPieceEnds) {
    const std::vector<std::string> pieces = {"snow_frost_trail.ogg", "snow_aurora_drift.ogg"};
    std::vector<double> decoded;
    for (const auto& p : pieces) {
        int channels = 0, rate = 0;
        short* samples = nullptr;
        const std::string path = std::string(SHARDHOP_ASSET_DIR) + "/music/" + p;
        const int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &samples);
        ASSERT_GT(frames, 0) << path;
        // The decoder allocates the sample buffer and leaves it to the caller to free; only the
        // frame count and rate are needed.
        std::free(samples);
        // The count is per channel, so dividing by the rate gives seconds for mono and stereo
        // alike.
        decoded.push_back(static_cast<double>(frames) / rate);
    }
    ASSERT_GT(std::fabs(decoded[0] - decoded[1]), 0.5) << "the two lengths tell the pieces apart";
    Level l(pieces);
    // Even if the longer piece were drawn every time, five plays would have begun by four of its
    // lengths.
    l.w.RunTo(5 * std::max(decoded[0], decoded[1]));
    const auto plays = l.Plays();
    ASSERT_GE(plays.size(), 5u);
    for (size_t i = 0; i + 1 < plays.size(); ++i) {
        const double gap = plays[i + 1] - plays[i];
        // The pick is random, so each gap is held against whichever piece it comes closer to.
        const double nearest = std::fabs(gap - decoded[0]) < std::fabs(gap - decoded[1]) ? decoded[0] : decoded[1];
        EXPECT_NEAR(gap, nearest, 2.0 / 60) << "play " << i << " ran " << gap << " s";
    }
}

TEST(BackgroundSoundtrackScript, AnEmptyListLeavesTheLevelSilentInsteadOfCrashing) {
    // `Level` still asks the source for its clip length here, with no track ever listed.
    Level l({});
    l.w.RunTo(3.0);
    EXPECT_TRUE(l.Plays().empty());
    EXPECT_FALSE(l.music->IsRunning());
}

TEST(EnemyAudioLoop, GrowlsAtCreationAndEveryFiveSeconds) {
    GameWorld w;
    Entity& crab = w.Make("Crab");
    auto& growl = crab.Add<AudioSource>();
    growl.clip.path = "growl.wav";
    crab.Add<game::EnemyAudioLoop>().growlAudio = &growl;
    w.Start();
    // Growls are due at 0, 5 and 10 s; the run stops before the one at 15.
    w.RunTo(12.0);
    const auto plays = w.Times("sound", "Crab", "play");
    ASSERT_EQ(plays.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(plays[i], 5.0 * i, 1.0 / 60 + 1e-6);
    crab.SetActive(false);
    // Long enough for several more growls, from 15 s on, had the inactive enemy kept its loop
    // going.
    w.RunTo(30.0);
    EXPECT_EQ(w.Times("sound", "Crab", "play").size(), 3u) << "the growls stop with the enemy";
}

}  // namespace
