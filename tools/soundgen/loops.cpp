// The short music loops: the menu's, the meadow's and the cave's. Four bars
// of chip voices over bass, pad and drums, looped by the player.
#include <vector>

#include "tracks.h"
#include "voices.h"

namespace soundgen {
namespace {

struct Song {
    float bpm;
    int bars;                  // 4/4
    std::vector<int> chords;   // root of each bar, semitones from A4
    bool minor;
    std::vector<int> melody;   // one entry per eighth note; 99 rests
    Wave lead;
    float swingDrums;          // 0..1: how busy the drums are
};

Buffer RenderSong(const Song& song) {
    const float beat = 60.0f / song.bpm;
    Buffer b(beat * 4 * song.bars, true);
    Noise hatNoise(3);
    for (int bar = 0; bar < song.bars; ++bar) {
        const int root = song.chords[bar % song.chords.size()];
        const float barStart = bar * 4 * beat;
        // Bass: root and fifth on the beats.
        for (int q = 0; q < 4; ++q) {
            Tone bass = MakeTone(Wave::Triangle, barStart + q * beat, beat * 0.8f, Note(root - 24 + (q % 2 ? 7 : 0)), 0.45f);
            bass.release = 0.05f;
            Render(b, bass);
        }
        // Pad: the chord, soft.
        for (int third : {0, song.minor ? 3 : 4, 7}) {
            Tone pad = MakeTone(Wave::Saw, barStart, beat * 4 * 0.95f, Note(root - 12 + third), 0.08f);
            pad.attack = 0.2f;
            pad.lowpass = 900.0f;
            pad.release = 0.2f;
            Render(b, pad);
        }
        // Drums.
        for (int e = 0; e < 8; ++e) {
            const float at = barStart + e * beat / 2;
            if (e % 4 == 0 || (song.swingDrums > 0.5f && e == 5)) {
                Tone kick = MakeTone(Wave::Sine, at, 0.18f, 140.0f, 0.7f);
                kick.f1 = 45.0f;
                kick.halfLife = 0.05f;
                Render(b, kick);
            }
            if (e % 4 == 2) {
                Tone snare = MakeTone(Wave::Noise, at, 0.15f, 5000.0f, 0.35f);
                snare.halfLife = 0.04f;
                snare.lowpass = 3500.0f;
                snare.seed = 17 + e;
                Render(b, snare);
            }
            if (song.swingDrums > 0.2f || e % 2 == 0) {
                Tone hat = MakeTone(Wave::Noise, at, 0.03f, 9000.0f, 0.12f);
                hat.seed = 29 + bar * 8 + e;
                hat.release = 0.01f;
                Render(b, hat);
            }
        }
    }
    // Melody over the whole loop, eighth notes.
    for (size_t i = 0; i < song.melody.size(); ++i) {
        if (song.melody[i] == 99) continue;
        size_t len = 1;
        while (i + len < song.melody.size() && song.melody[i + len] == 98) ++len;  // 98 holds
        if (song.melody[i] == 98) continue;
        Tone lead = MakeTone(song.lead, i * beat / 2, len * beat / 2 * 0.9f, Note(song.melody[i]), 0.22f);
        lead.duty = 0.25f;
        lead.lowpass = 3000.0f;
        lead.vibratoHz = len > 2 ? 5.0f : 0.0f;
        lead.vibratoDepth = 0.12f;
        lead.release = 0.04f;
        Render(b, lead);
    }
    return b;
}

constexpr int R = 99, H = 98;

Song Meadow() {
    // C major, bouncy: C G Am F.
    return {120, 4, {3, -2, 0, -4}, false,
            {10, 7, 10, 12, 15, H, 12, 10, 7, H, 5, 7, 10, H, R, 7,
             12, 10, 12, 15, 17, H, 15, 12, 10, 12, 10, 7, 5, H, R, R},
            Wave::Square, 0.3f};
}

Song Cave() {
    // A minor, slow and echoing: Am F G Em.
    return {96, 4, {0, -4, -2, -5}, true,
            {12, H, H, 15, 12, H, 10, H, 8, H, H, H, R, R, 7, 8,
             10, H, 12, 10, 8, H, 7, H, 5, H, H, H, R, R, R, R},
            Wave::Triangle, 0.1f};
}

Song Battle() {
    // D minor, driving: Dm Bb C A.
    return {140, 4, {5, 1, 3, 0}, true,
            {17, 17, 20, 17, 22, H, 20, 17, 15, 17, 13, H, 15, H, 12, H,
             17, 17, 20, 22, 24, H, 22, 20, 19, H, 16, H, 12, H, R, R},
            Wave::Saw, 0.9f};
}

// The six battles' own loops: one song each, rising in tempo toward the last.
Song BattleSong(int n) {
    switch (n) {
        case 2:  // E minor, marching: Em C D B.
            return {132, 4, {7, 3, 5, 2}, true,
                    {19, H, 22, 19, 26, H, 24, 22, 19, H, 17, 19, 22, H, R, R,
                     19, 22, 24, 26, 27, H, 26, 24, 22, H, 21, H, 19, H, R, R},
                    Wave::Square, 0.7f};
        case 3:  // G minor, heavy: Gm Eb F D.
            return {146, 4, {10, 6, 8, 5}, true,
                    {22, 22, 25, 22, 27, H, 25, 22, 20, 22, 18, H, 20, H, 17, H,
                     22, 25, 27, 29, 30, H, 29, 27, 25, H, 22, H, 17, H, R, R},
                    Wave::Saw, 1.0f};
        case 4:  // A minor, skipping: Am F G E.
            return {138, 4, {0, 8, 10, 7}, true,
                    {12, 15, 19, H, 17, 15, 12, H, 14, 15, 17, H, 19, H, R, R,
                     24, H, 22, 19, 20, H, 19, 15, 16, H, 19, H, 12, H, R, R},
                    Wave::Square, 0.8f};
        case 5:  // C minor, storming: Cm Ab Bb G.
            return {152, 4, {3, 11, 1, 10}, true,
                    {15, 15, 18, 15, 22, H, 20, 18, 15, H, 13, 15, 18, 20, 22, H,
                     27, H, 25, 22, 23, H, 22, 18, 22, H, 19, H, 15, H, R, R},
                    Wave::Saw, 1.0f};
        default:  // 6, B minor, final: Bm G A F#.
            return {160, 4, {2, 10, 0, 9}, true,
                    {14, 17, 21, 17, 26, H, 24, 21, 22, H, 21, 17, 19, H, 14, H,
                     26, H, 29, 26, 24, H, 21, 19, 21, H, 18, H, 14, H, R, R},
                    Wave::Saw, 1.0f};
    }
}

Song Menu() {
    // F major, gentle: F C Dm Bb.
    return {104, 4, {8, 3, 5, 1}, false,
            {15, H, 12, H, 10, H, 12, 15, 17, H, H, H, 15, H, R, R,
             13, H, 12, H, 10, H, 8, 10, 12, H, H, H, R, R, R, R},
            Wave::Triangle, 0.2f};
}


}  // namespace

std::vector<Track> LoopMusic() {
    return {
        {"music/meadow_loop.wav", "Meadow", [] { return RenderSong(Meadow()); }},
        {"music/cave_loop.wav", "Cave", [] { return RenderSong(Cave()); }},
        {"music/battle_loop.wav", "Battle", [] { return RenderSong(Battle()); }},
        {"music/menu_loop.wav", "Menu", [] { return RenderSong(Menu()); }},
        {"music/battle_2_loop.wav", "Battle 2", [] { return RenderSong(BattleSong(2)); }},
        {"music/battle_3_loop.wav", "Battle 3", [] { return RenderSong(BattleSong(3)); }},
        {"music/battle_4_loop.wav", "Battle 4", [] { return RenderSong(BattleSong(4)); }},
        {"music/battle_5_loop.wav", "Battle 5", [] { return RenderSong(BattleSong(5)); }},
        {"music/battle_6_loop.wav", "Battle 6", [] { return RenderSong(BattleSong(6)); }},
    };
}

}  // namespace soundgen
