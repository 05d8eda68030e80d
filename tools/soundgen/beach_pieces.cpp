// The Beach world's soundtrack: four pieces of a minute or more.
#include <vector>

#include "tracks.h"
#include "voices.h"

namespace soundgen {
namespace {

// --- beach soundtracks ----------------------------------------------------
// Longer pieces for the levels, built from sections: each section has its own
// chord progression, a two-bar motif that the arrangement repeats, answers
// (the motif shifted to the next chord) and varies, and its own drum feel and
// lead voice. A piece runs a minute or more and ends where it began, so the
// soundtrack's back-to-back plays join up.

struct Section {
    int bars;
    std::vector<int> chords;  // root per bar, semitones from A4
    std::vector<int> motif;   // 16 eighths over two bars; 99 rests, 98 holds
    Wave lead;
    float drums;              // 0 none .. 1 busy
    bool pad, bass, arp;
    int transpose;            // of the motif's second pass in each four bars
};

struct Piece {
    float bpm;
    bool minor;
    std::vector<Section> sections;
};

void RenderBar(Buffer& b, float barStart, float beat, int root, bool minor, const Section& s, int barIndex,
               uint32_t seed) {
    const int third = minor ? 3 : 4;
    if (s.bass) {
        const int pattern[8] = {0, 99, 7, 0, 99, 0, 7, 12};
        for (int e = 0; e < 8; ++e) {
            if (pattern[e] == 99) continue;
            Tone bass = MakeTone(Wave::Triangle, barStart + e * beat / 2, beat * 0.45f, Note(root - 24 + pattern[e]), 0.4f);
            bass.release = 0.04f;
            Render(b, bass);
        }
    }
    if (s.pad) {
        for (int n : {0, third, 7, 12}) {
            Tone pad = MakeTone(Wave::Saw, barStart, beat * 4 * 0.97f, Note(root - 12 + n), 0.06f);
            pad.attack = 0.3f;
            pad.lowpass = 800.0f;
            pad.release = 0.25f;
            pad.vibratoHz = 0.3f;
            pad.vibratoDepth = 0.05f;
            Render(b, pad);
        }
    }
    if (s.arp) {
        const int steps[8] = {0, 7, 12, third + 12, 19, third + 12, 12, 7};
        for (int e = 0; e < 8; ++e) {
            Tone a = MakeTone(Wave::Square, barStart + e * beat / 2, beat * 0.35f, Note(root + steps[e]), 0.07f);
            a.duty = 0.125f;
            a.halfLife = 0.08f;
            a.lowpass = 2600.0f;
            Render(b, a);
        }
    }
    if (s.drums > 0.0f) {
        for (int e = 0; e < 8; ++e) {
            const float at = barStart + e * beat / 2;
            const bool kick = e == 0 || e == 4 || (s.drums > 0.6f && (e == 3 || e == 6));
            if (kick) {
                Tone k = MakeTone(Wave::Sine, at, 0.2f, 150.0f, 0.6f);
                k.f1 = 45.0f;
                k.halfLife = 0.05f;
                Render(b, k);
            }
            if ((e == 2 || e == 6) && s.drums > 0.3f) {
                Tone sn = MakeTone(Wave::Noise, at, 0.16f, 5000.0f, 0.3f);
                sn.halfLife = 0.04f;
                sn.lowpass = 3800.0f;
                sn.seed = seed + 101 * barIndex + e;
                Render(b, sn);
            }
            // Shaker on every eighth, a woodblock answer on the off-beats.
            Tone hat = MakeTone(Wave::Noise, at + (e % 2 ? beat * 0.06f : 0.0f), 0.04f, 9000.0f, e % 2 ? 0.1f : 0.06f);
            hat.seed = seed + 7 * barIndex + e;
            hat.release = 0.015f;
            Render(b, hat);
            if (s.drums > 0.5f && e % 2 == 1 && (barIndex + e) % 3 == 0) {
                Tone wood = MakeTone(Wave::Sine, at, 0.06f, 1200.0f, 0.12f);
                wood.halfLife = 0.015f;
                Render(b, wood);
            }
        }
    }
}

void RenderMotif(Buffer& b, float start, float beat, const std::vector<int>& motif, int shift, Wave lead, float gain) {
    for (size_t i = 0; i < motif.size(); ++i) {
        if (motif[i] == 99 || motif[i] == 98) continue;
        size_t len = 1;
        while (i + len < motif.size() && motif[i + len] == 98) ++len;
        Tone t = MakeTone(lead, start + i * beat / 2, len * beat / 2 * 0.9f, Note(motif[i] + shift), gain);
        t.duty = 0.25f;
        t.lowpass = 3200.0f;
        t.vibratoHz = len > 2 ? 5.0f : 0.0f;
        t.vibratoDepth = 0.12f;
        t.release = 0.05f;
        Render(b, t);
        // A soft echo a dotted eighth later: the beach's open air.
        Tone echo = t;
        echo.start += beat * 0.75f;
        echo.gain *= 0.3f;
        echo.lowpass = 1800.0f;
        Render(b, echo);
    }
}

Buffer RenderPiece(const Piece& piece, uint32_t seed) {
    const float beat = 60.0f / piece.bpm;
    int bars = 0;
    for (const Section& s : piece.sections) bars += s.bars;
    Buffer b(beat * 4 * bars, true);
    int bar = 0;
    for (const Section& s : piece.sections) {
        for (int i = 0; i < s.bars; ++i, ++bar) {
            const float barStart = bar * 4 * beat;
            RenderBar(b, barStart, beat, s.chords[i % s.chords.size()], piece.minor, s, bar, seed);
            if (!s.motif.empty() && i % 2 == 0) {
                // Pass 1 as written, pass 2 moved by the section's answer, and
                // every fourth pair an octave up for a lift.
                const int pair = i / 2;
                const int shift = (pair % 2 ? s.transpose : 0) + (pair % 4 == 3 ? 12 : 0);
                RenderMotif(b, barStart, beat, s.motif, shift, s.lead, 0.2f);
            }
        }
    }
    return b;
}

// Sunny and bouncy, G major: the first beach levels.
Piece SunnyShore() {
    const std::vector<int> verse = {-2, 3, -5, 0};   // G C Em A... (as roots) G C E A
    const std::vector<int> chorus = {3, -2, 0, -4};  // C G A F
    const std::vector<int> m1 = {10, 98, 14, 17, 19, 98, 17, 14, 12, 98, 10, 12, 14, 98, 99, 99};
    const std::vector<int> m2 = {19, 17, 19, 22, 24, 98, 22, 19, 17, 98, 15, 17, 19, 98, 98, 99};
    return {116, false,
            {{4, verse, {}, Wave::Square, 0.3f, true, true, false, 0},
             {8, verse, m1, Wave::Square, 0.5f, true, true, false, 5},
             {8, chorus, m2, Wave::Square, 0.8f, true, true, true, -2},
             {4, {3, 5, -2, -2}, {}, Wave::Triangle, 0.2f, true, true, true, 0},
             {8, verse, m1, Wave::Triangle, 0.6f, true, true, true, 5},
             {4, verse, {}, Wave::Square, 0.3f, true, true, false, 0}}};
}

// Tide pools at dusk, D dorian: slower, a marimba-like lead.
Piece TidePools() {
    const std::vector<int> a = {5, 3, 5, 10};
    const std::vector<int> b = {1, 3, 5, 0};
    const std::vector<int> m1 = {17, 99, 20, 22, 24, 98, 22, 99, 20, 17, 15, 98, 17, 98, 98, 99};
    const std::vector<int> m2 = {24, 98, 22, 20, 22, 98, 17, 99, 15, 17, 20, 98, 98, 98, 99, 99};
    return {96, true,
            {{4, a, {}, Wave::Sine, 0.0f, true, true, true, 0},
             {8, a, m1, Wave::Sine, 0.4f, true, true, true, -2},
             {8, b, m2, Wave::Triangle, 0.5f, true, true, false, 3},
             {4, a, m1, Wave::Sine, 0.3f, true, false, true, 0},
             {4, a, {}, Wave::Sine, 0.0f, true, true, true, 0}}};
}

// Palm-grove chase, E minor: fast and driving, for the levels with enemies.
Piece PalmChase() {
    const std::vector<int> a = {-5, 3, -2, 2};   // Em C G D
    const std::vector<int> b = {0, -5, 3, 2};    // Am Em C D
    const std::vector<int> m1 = {7, 7, 10, 12, 14, 98, 12, 10, 12, 98, 7, 98, 5, 7, 98, 99};
    const std::vector<int> m2 = {19, 98, 17, 14, 17, 98, 14, 12, 14, 12, 10, 7, 10, 98, 98, 99};
    return {138, true,
            {{4, a, {}, Wave::Saw, 0.9f, false, true, true, 0},
             {8, a, m1, Wave::Square, 0.9f, true, true, false, 5},
             {8, b, m2, Wave::Saw, 1.0f, true, true, true, -2},
             {8, a, m1, Wave::Square, 0.7f, true, true, true, 7},
             {8, b, m2, Wave::Saw, 1.0f, true, true, true, 0},
             {4, a, {}, Wave::Saw, 0.6f, true, true, false, 0}}};
}

// Lighthouse storm, C minor: the last, hardest beach levels.
Piece Lighthouse() {
    const std::vector<int> a = {3, -1, -4, -2};   // Cm Ab F G
    const std::vector<int> b = {-1, -6, -4, -2};  // Ab Eb F G
    const std::vector<int> m1 = {15, 98, 18, 98, 22, 20, 18, 15, 14, 98, 15, 17, 18, 98, 98, 99};
    const std::vector<int> m2 = {27, 98, 25, 23, 22, 98, 20, 98, 18, 20, 22, 98, 23, 98, 22, 99};
    return {126, true,
            {{4, a, {}, Wave::Saw, 0.5f, true, true, false, 0},
             {8, a, m1, Wave::Saw, 0.8f, true, true, true, 3},
             {8, b, m2, Wave::Square, 0.9f, true, true, true, -2},
             {4, a, {}, Wave::Triangle, 0.3f, true, false, true, 0},
             {8, a, m1, Wave::Saw, 1.0f, true, true, true, 5},
             {4, a, {}, Wave::Saw, 0.5f, true, true, false, 0}}};
}

}  // namespace

std::vector<Track> BeachMusic() {
    return {
        {"music/beach_sunny_shore.ogg", "Sunny Shore", [] { return RenderPiece(SunnyShore(), 301); }},
        {"music/beach_tide_pools.ogg", "Tide Pools", [] { return RenderPiece(TidePools(), 302); }},
        {"music/beach_palm_chase.ogg", "Palm Chase", [] { return RenderPiece(PalmChase(), 303); }},
        {"music/beach_lighthouse.ogg", "Lighthouse", [] { return RenderPiece(Lighthouse(), 304); }},
    };
}

}  // namespace soundgen
