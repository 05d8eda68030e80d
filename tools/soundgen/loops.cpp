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
        {"music/meadow_loop.ogg", "Meadow", [] { return RenderSong(Meadow()); }},
        {"music/cave_loop.ogg", "Cave", [] { return RenderSong(Cave()); }},
        {"music/menu_loop.ogg", "Menu", [] { return RenderSong(Menu()); }},
    };
}

}  // namespace soundgen
