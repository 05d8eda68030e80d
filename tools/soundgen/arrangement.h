// The arranger of the longer music pieces. A piece is a mode (a tonic and a
// seven-note scale, so that every line and chord stays in the piece's
// colour), a metre, a band of voices and a groove, and a list of sections.
// Each section has its own chords (scale degrees, one a bar), a two-bar
// motif that the lead plays, answers (shifted along the scale) and varies,
// and says which of the band plays. Pieces end where they begin, so back to
// back plays join up; the buffer wraps, so the last notes ring into the
// first bar.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "synth.h"
#include "voices.h"

namespace soundgen {

constexpr int R = 99;  // a rest in a motif
constexpr int H = 98;  // holds the note before

struct Mode {
    int tonic;                 // semitones from A4
    std::array<int, 7> steps;  // semitones of the seven degrees above the tonic
};

// Named modes, as intervals from the tonic.
inline constexpr std::array<int, 7> kIonian = {0, 2, 4, 5, 7, 9, 11};
inline constexpr std::array<int, 7> kDorian = {0, 2, 3, 5, 7, 9, 10};
inline constexpr std::array<int, 7> kPhrygian = {0, 1, 3, 5, 7, 8, 10};
inline constexpr std::array<int, 7> kLydian = {0, 2, 4, 6, 7, 9, 11};
inline constexpr std::array<int, 7> kMixolydian = {0, 2, 4, 5, 7, 9, 10};
inline constexpr std::array<int, 7> kAeolian = {0, 2, 3, 5, 7, 8, 10};
inline constexpr std::array<int, 7> kHarmonicMinor = {0, 2, 3, 5, 7, 8, 11};
inline constexpr std::array<int, 7> kPhrygianDominant = {0, 1, 4, 5, 7, 8, 10};

// Semitones from A4 of scale degree `degree` (0 the tonic, 7 an octave up,
// negative below).
int Pitch(const Mode& mode, int degree);

// A drum lane: one character per step of a bar: 'x' a hit, 'o' a soft one,
// anything else nothing. It plays in sections whose drums reach `from`.
struct Lane {
    Hit hit;
    std::string steps;
    float gain = 1.0f;
    float from = 0.0f;
};

struct Section {
    int bars;
    std::vector<int> chords;  // chord root of each bar as a scale degree (cycled)
    std::vector<int> motif;   // scale degrees, one per step over two bars; R, H; empty: no lead
    int answer = 0;           // scale steps the motif moves by in every second phrase
    float drums = 0.0f;       // 0 none .. 1 every lane
    bool pad = true, bass = true, arp = false;
    bool harmony = false;     // the second voice doubles the lead a third below
};

struct Piece {
    float bpm;
    int beatsPerBar = 4;
    int stepsPerBeat = 2;
    Mode mode;
    Voice lead, second, arp, pad, bass;
    // Per bar, one character a step, in scale steps above the chord's root:
    // '0'..'9', '.' rests, '-' holds. The bass sounds two octaves down, the
    // arpeggio in the motif's octave.
    std::string bassLine, arpLine;
    std::vector<Lane> groove;
    float swing = 0.0f;        // off steps come this share of a step late
    bool drone = false;        // tonic and fifth held under the whole piece
    float leadGain = 0.22f, arpGain = 0.08f, padGain = 0.06f, bassGain = 0.4f;
    std::vector<Section> sections{};
};

Buffer RenderPiece(const Piece& piece, uint32_t seed);

}  // namespace soundgen
