// The instruments of the music: each plays one note (or one drum hit) into a
// buffer, built from the synth's tones. A note's `length` is how long it is
// held; struck voices (bells, plucks, mallets) ring on past it by nature.
#pragma once
#include <cstdint>

#include "synth.h"

namespace soundgen {

enum class Voice {
    Bell,       // struck metal, long inharmonic ring
    Celesta,    // small bright bell, short
    Glass,      // soft, slow glassy bell for airy pieces
    Pluck,      // a plucked string (oud, guitar)
    Flute,      // breathy, with vibrato
    Reed,       // a nasal reed with a wide vibrato
    Whistle,    // a pure tin whistle
    Marimba,    // wooden mallet
    Accordion,  // two detuned reeds, held
    Square,     // the chip voices of the older loops
    Saw,
    Triangle,
    WarmPad,    // filtered saws, slow attack
    AirPad,     // hollow sines with a breath of wind
    Bass,       // round triangle bass
    PluckBass,  // a low plucked string
};

enum class Hit {
    Kick, SoftKick, Snare, Brush, Hat, Shaker, Jingle,  // kit, brushes and sleigh bells
    Dum, Tek, Ka, Riq, Frame,                           // hand drums and tambourine
    Clap,
};

void Play(Buffer& b, Voice v, float at, float length, float freq, float gain, uint32_t seed);
void Strike(Buffer& b, Hit h, float at, float gain, uint32_t seed);

// A plucked string (Karplus-Strong, tuned by an all-pass): rings for about
// `seconds`; `brightness` 0..1 colours the pluck.
void Pluck(Buffer& b, float at, float freq, float gain, float seconds, float brightness, uint32_t seed);

// Shorthand for a tone of the synth.
Tone MakeTone(Wave w, float start, float length, float f0, float gain);

}  // namespace soundgen
