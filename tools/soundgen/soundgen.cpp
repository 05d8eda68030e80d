// soundgen: writes the game's sound effects (assets/sounds) and music loops
// (assets/music) from the recipes below. Usage: soundgen <assets dir>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "synth.h"

using namespace soundgen;

namespace {

// Starts a layer of a recipe with the five values that differ from sound to sound; the fields not
// set here keep Tone's own defaults. A recipe then changes further fields on the returned copy and
// passes it to Render, so a field must be set before that call to count. Layers rendered into one
// Buffer make up one clip, with start and length in seconds from the clip's beginning.
Tone T(Wave w, float start, float length, float f0, float gain) {
    Tone t;
    t.wave = w;
    t.start = start;
    t.length = length;
    t.f0 = f0;
    t.gain = gain;
    return t;
}

// --- effects -------------------------------------------------------------

Buffer CrystalChime() {
    Buffer b(0.7f);
    const int notes[] = {19, 26, 31};  // E6, B6, E7: a bright sparkle
    for (int i = 0; i < 3; ++i) {
        Tone t = T(Wave::Sine, i * 0.06f, 0.5f, Note(notes[i]), 0.5f);
        t.halfLife = 0.12f;
        t.release = 0.1f;
        Render(b, t);
        // The copy is taken after halfLife and release are set, so the partial shares the note's
        // start, length and release. Only its pitch, gain and much shorter half-life differ, which
        // makes the bell colour fade before the note itself.
        Tone overtone = t;
        overtone.f0 *= 2.76f;  // a bell's inharmonic partial
        overtone.gain = 0.15f;
        overtone.halfLife = 0.05f;
        Render(b, overtone);
    }
    return b;
}

Buffer Jump() {
    Buffer b(0.28f);
    Tone t = T(Wave::Square, 0, 0.22f, 280.0f, 0.4f);
    t.f1 = 760.0f;
    t.duty = 0.3f;
    t.halfLife = 0.12f;
    t.lowpass = 3000.0f;
    Render(b, t);
    return b;
}

Buffer Hurt() {
    Buffer b(0.4f);
    Tone t = T(Wave::Saw, 0, 0.32f, 420.0f, 0.5f);
    t.f1 = 140.0f;
    t.halfLife = 0.15f;
    t.lowpass = 2000.0f;
    Render(b, t);
    Tone grit = T(Wave::Noise, 0, 0.12f, 2500.0f, 0.25f);
    grit.halfLife = 0.04f;
    Render(b, grit);
    return b;
}

// The whistle lasts 0.5 s, and both the splash and the plop start at 0.5, so the impact lands just
// as the fall ends. Lengthening the whistle means moving both of those starts too.
Buffer SplashFall() {
    Buffer b(1.2f);
    Tone whistle = T(Wave::Sine, 0, 0.5f, 1100.0f, 0.35f);
    whistle.f1 = 220.0f;
    Render(b, whistle);
    Tone splash = T(Wave::Noise, 0.5f, 0.6f, 6000.0f, 0.7f);
    splash.attack = 0.01f;
    splash.halfLife = 0.15f;
    splash.lowpass = 1800.0f;
    splash.release = 0.1f;
    Render(b, splash);
    Tone plop = T(Wave::Sine, 0.5f, 0.2f, 160.0f, 0.5f);
    plop.f1 = 60.0f;
    plop.halfLife = 0.06f;
    Render(b, plop);
    return b;
}

Buffer WinFanfare() {
    Buffer b(1.8f);
    const int melody[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        // Notes start every 0.14 s and the first three last 0.13 s, leaving a 0.01 s gap between
        // them. The last one starts at 3 * 0.14 = 0.42 s and rings for a full second.
        Tone t = T(Wave::Square, i * 0.14f, i == 3 ? 1.0f : 0.13f, Note(melody[i]), 0.3f);
        t.duty = 0.25f;
        t.lowpass = 3500.0f;
        t.halfLife = i == 3 ? 0.5f : 0.0f;
        t.vibratoHz = i == 3 ? 5.5f : 0.0f;
        t.vibratoDepth = 0.15f;
        t.release = 0.15f;
        Render(b, t);
    }
    for (int n : {-9, -5, -2}) {  // C4 E4 G4 held under the last note
        // The start of 0.42 s is the last melody note's 3 * 0.14, written out by hand. Change the
        // melody's spacing and this must follow, or the chord no longer lands with the top C.
        Tone pad = T(Wave::Triangle, 0.42f, 1.0f, Note(n), 0.2f);
        pad.halfLife = 0.6f;
        pad.release = 0.2f;
        Render(b, pad);
    }
    return b;
}

Buffer Lose() {
    Buffer b(1.6f);
    const int notes[] = {-2, -3, -4};  // G4, F#4, F4, then a sagging E4
    for (int i = 0; i < 3; ++i) {
        Tone t = T(Wave::Saw, i * 0.3f, 0.26f, Note(notes[i]), 0.35f);
        t.lowpass = 1200.0f;
        Render(b, t);
    }
    // Starts at 0.9 s, the next step of the 0.3 s grid the three notes above use, and slides from
    // E4 (-5) down to D4 (-7).
    Tone last = T(Wave::Saw, 0.9f, 0.6f, Note(-5), 0.35f);
    last.f1 = Note(-7);
    last.lowpass = 1000.0f;
    last.vibratoHz = 6.0f;
    last.vibratoDepth = 0.3f;
    last.release = 0.1f;
    Render(b, last);
    return b;
}

Buffer Revive() {
    Buffer b(1.0f);
    // C5, E5, G5, B5, D6, G6 in semitones from A4. At 0.07 s apart the last starts at 0.35 s and
    // ends at 0.75 s, inside the one-second buffer.
    const int notes[] = {3, 7, 10, 14, 17, 22};
    for (int i = 0; i < 6; ++i) {
        Tone t = T(Wave::Triangle, i * 0.07f, 0.4f, Note(notes[i]), 0.35f);
        t.halfLife = 0.15f;
        t.vibratoHz = 8.0f;
        t.vibratoDepth = 0.1f;
        Render(b, t);
    }
    // Climbs exactly one octave, from C4 (-9) to C5 (3), which is the arpeggio's first note, so
    // the glide stays in key with the notes over it.
    Tone swell = T(Wave::Sine, 0, 0.8f, Note(-9), 0.3f);
    swell.f1 = Note(3);
    swell.attack = 0.3f;
    swell.release = 0.15f;
    Render(b, swell);
    return b;
}

Buffer Footsteps() {
    // The buffer length is part of the rhythm: steps fall at 0 and 0.25 s, so a 0.5 s loop leaves
    // the same 0.25 s between the second step and the first of the next pass. Any other length
    // would make the walk limp.
    Buffer b(0.5f);  // two steps; loops while the hero walks
    for (int i = 0; i < 2; ++i) {
        // The second step gets 1100 instead of 900 and another seed, so left and right do not
        // sound identical.
        Tone thump = T(Wave::Noise, i * 0.25f, 0.08f, 900.0f + 200.0f * i, 0.8f);
        thump.halfLife = 0.025f;
        thump.lowpass = 700.0f;
        thump.seed = 11 + i;
        Render(b, thump);
        Tone body = T(Wave::Sine, i * 0.25f, 0.06f, 110.0f, 0.4f);
        body.f1 = 70.0f;
        body.halfLife = 0.02f;
        Render(b, body);
    }
    return b;
}

Buffer ButtonClick() {
    Buffer b(0.08f);
    Tone click = T(Wave::Square, 0, 0.03f, 1400.0f, 0.5f);
    click.halfLife = 0.01f;
    click.release = 0.01f;
    Render(b, click);
    Tone tick = T(Wave::Noise, 0, 0.01f, 8000.0f, 0.3f);
    tick.release = 0.005f;
    Render(b, tick);
    return b;
}

Buffer Poof() {
    Buffer b(0.45f);
    Tone t = T(Wave::Noise, 0, 0.35f, 4000.0f, 0.8f);
    t.attack = 0.02f;
    t.halfLife = 0.08f;
    t.lowpass = 1500.0f;
    Render(b, t);
    Tone puff = T(Wave::Sine, 0, 0.25f, 300.0f, 0.3f);
    puff.f1 = 90.0f;
    puff.halfLife = 0.07f;
    Render(b, puff);
    return b;
}

// Three layers start together: a one-second noise blast, a sine dropping from 90 to 35 Hz for
// weight, and a 0.05 s crack for the sharp front edge. The crack has its own seed so that its
// noise is not tied to the blast's.
Buffer Explosion() {
    Buffer b(1.2f);
    Tone blast = T(Wave::Noise, 0, 1.0f, 3000.0f, 1.0f);
    blast.attack = 0.003f;
    blast.halfLife = 0.18f;
    blast.lowpass = 900.0f;
    blast.release = 0.15f;
    Render(b, blast);
    Tone boom = T(Wave::Sine, 0, 0.7f, 90.0f, 0.9f);
    boom.f1 = 35.0f;
    boom.halfLife = 0.2f;
    Render(b, boom);
    Tone crack = T(Wave::Noise, 0, 0.05f, 9000.0f, 0.4f);
    crack.release = 0.02f;
    crack.seed = 99;
    Render(b, crack);
    return b;
}

Buffer Growl() {
    Buffer b(1.3f);
    Tone t = T(Wave::Saw, 0, 1.1f, 78.0f, 0.6f);
    t.f1 = 62.0f;
    t.attack = 0.15f;
    t.vibratoHz = 13.0f;  // the rattle of a throat
    t.vibratoDepth = 0.8f;
    t.lowpass = 600.0f;
    t.release = 0.15f;
    Render(b, t);
    Tone breath = T(Wave::Noise, 0, 1.1f, 1800.0f, 0.3f);
    breath.attack = 0.2f;
    breath.lowpass = 900.0f;
    breath.release = 0.15f;
    Render(b, breath);
    return b;
}

Buffer Heal() {
    Buffer b(0.7f);
    for (int i = 0; i < 3; ++i) {
        // The step of 5 semitones gives 7, 12 and 17, that is E5, A5 and D6, a rising stack of
        // fourths.
        Tone t = T(Wave::Sine, i * 0.09f, 0.35f, Note(7 + 5 * i), 0.4f);
        t.halfLife = 0.15f;
        t.vibratoHz = 7.0f;
        t.vibratoDepth = 0.2f;
        Render(b, t);
    }
    return b;
}

Buffer SpellSelect() {
    Buffer b(0.2f);
    Tone a = T(Wave::Triangle, 0, 0.07f, Note(10), 0.4f);
    Render(b, a);
    // Begins at 0.07 s, exactly where the first note ends, and lies a fourth higher: G5 (10) to C6
    // (15).
    Tone c = T(Wave::Triangle, 0.07f, 0.1f, Note(15), 0.4f);
    c.halfLife = 0.05f;
    Render(b, c);
    return b;
}

// --- the menu's shop and level buttons

// A bright two-coin ding for a purchase or the advert's stars.
Buffer ShopBuy() {
    Buffer b(0.6f);
    const int notes[] = {12, 19, 24};  // A5, E6, A6
    for (int i = 0; i < 3; ++i) {
        Tone t = T(Wave::Sine, i * 0.07f, 0.3f, Note(notes[i]), 0.4f);
        t.halfLife = 0.12f;
        Render(b, t);
        // Doubles the note an octave up (+12 semitones), quieter and with a third of its
        // half-life, so it brightens the attack without being heard as a separate note.
        Tone shine = T(Wave::Triangle, i * 0.07f, 0.12f, Note(notes[i] + 12), 0.12f);
        shine.halfLife = 0.04f;
        Render(b, shine);
    }
    return b;
}

// A soft swish and a chime as a character is put on.
Buffer OutfitSelect() {
    Buffer b(0.5f);
    Tone swish = T(Wave::Noise, 0, 0.22f, 2500.0f, 0.3f);
    swish.attack = 0.06f;
    swish.lowpass = 3000.0f;
    Render(b, swish);
    // Comes in at 0.12 s while the 0.22 s swish is still sounding, so the two join into one
    // gesture. It glides up a fifth, from E5 (7) to B5 (14).
    Tone chime = T(Wave::Triangle, 0.12f, 0.3f, Note(7), 0.4f);
    chime.f1 = Note(14);
    chime.halfLife = 0.12f;
    Render(b, chime);
    return b;
}

// A short low buzz falling a step: not enough stars.
Buffer ShopFailed() {
    Buffer b(0.45f);
    for (int i = 0; i < 2; ++i) {
        // Gives -14 and then -17, G3 falling to E3. The notes are 0.16 s apart and 0.14 s long, so
        // 0.02 s of silence separates the two buzzes.
        Tone t = T(Wave::Square, i * 0.16f, 0.14f, Note(-14 - 3 * i), 0.3f);
        t.lowpass = 900.0f;
        t.duty = 0.3f;
        Render(b, t);
    }
    return b;
}

// A rising sweep as a level or battle starts loading.
Buffer LevelLoad() {
    Buffer b(0.7f);
    // Sweeps two octaves, A3 (-12) to A5 (12), in half a second. The ping below enters at 0.42 s,
    // before the sweep has ended, so there is no hole between them.
    Tone sweep = T(Wave::Saw, 0, 0.5f, Note(-12), 0.3f);
    sweep.f1 = Note(12);
    sweep.lowpass = 2500.0f;
    sweep.release = 0.15f;
    Render(b, sweep);
    Tone ping = T(Wave::Sine, 0.42f, 0.25f, Note(16), 0.35f);
    ping.halfLife = 0.1f;
    Render(b, ping);
    return b;
}

// Each spell's cast: a whoosh coloured by the element.
Buffer Cast(Wave w, float f0, float f1, float noiseCut, float length, uint32_t seed) {
    // The extra 0.1 s leaves a short tail after both layers end, so a cast of 0.35 s makes a 0.45
    // s clip. The basic and ice casts pass f1 above f0 and rise; fire, poison and the fireball
    // pass it below and fall.
    Buffer b(length + 0.1f);
    Tone whoosh = T(Wave::Noise, 0, length, noiseCut, 0.5f);
    whoosh.attack = 0.04f;
    // Decay scales with the length, so short and long casts keep the same shape. For 0.5 s the
    // noise halves about every 0.167 s and the tone below every 0.2 s, which leaves the pitch
    // audible after the rush has thinned.
    whoosh.halfLife = length / 3.0f;
    whoosh.lowpass = noiseCut / 2.0f;
    whoosh.seed = seed;
    Render(b, whoosh);
    Tone tone = T(w, 0, length, f0, 0.35f);
    tone.f1 = f1;
    tone.halfLife = length / 2.5f;
    tone.lowpass = 2500.0f;
    Render(b, tone);
    return b;
}

Buffer Thunder() {
    Buffer b(0.8f);
    Tone zap = T(Wave::Square, 0, 0.15f, 1800.0f, 0.35f);
    zap.f1 = 300.0f;
    zap.duty = 0.15f;
    zap.vibratoHz = 40.0f;
    zap.vibratoDepth = 3.0f;
    Render(b, zap);
    // Starts 0.05 s in, so the zap is heard alone first; the two then overlap until the zap ends
    // at 0.15 s.
    Tone rumble = T(Wave::Noise, 0.05f, 0.6f, 500.0f, 0.8f);
    rumble.halfLife = 0.2f;
    rumble.lowpass = 400.0f;
    rumble.seed = 5;
    Render(b, rumble);
    return b;
}

Buffer DoorSlide() {
    Buffer b(1.1f);
    Tone grind = T(Wave::Noise, 0, 0.9f, 400.0f, 0.6f);
    grind.attack = 0.1f;
    grind.lowpass = 500.0f;
    grind.release = 0.15f;
    Render(b, grind);
    Tone hum = T(Wave::Saw, 0, 0.9f, 55.0f, 0.3f);
    hum.f1 = 45.0f;
    hum.attack = 0.1f;
    hum.lowpass = 300.0f;
    hum.release = 0.15f;
    Render(b, hum);
    // The grind and the hum both end at 0.9 s, and the thud starts there as the door meets its
    // stop. The three values have to change together.
    Tone stopThud = T(Wave::Sine, 0.9f, 0.12f, 120.0f, 0.6f);
    stopThud.f1 = 60.0f;
    stopThud.halfLife = 0.04f;
    Render(b, stopThud);
    return b;
}

Buffer Stomp() {
    Buffer b(0.7f);
    Tone boom = T(Wave::Sine, 0, 0.5f, 110.0f, 1.0f);
    boom.f1 = 40.0f;
    boom.halfLife = 0.12f;
    Render(b, boom);
    Tone dirt = T(Wave::Noise, 0, 0.3f, 1500.0f, 0.5f);
    dirt.halfLife = 0.07f;
    dirt.lowpass = 800.0f;
    Render(b, dirt);
    return b;
}

// A wall of flame rising: a rushing roar that swells and fades.
Buffer FireWall() {
    Buffer b(1.2f);
    Tone roar = T(Wave::Noise, 0, 1.1f, 2500.0f, 0.8f);
    roar.attack = 0.25f;
    roar.release = 0.5f;
    roar.lowpass = 1400.0f;
    roar.seed = 61;
    Render(b, roar);
    Tone rumble = T(Wave::Saw, 0, 1.0f, 70.0f, 0.3f);
    rumble.f1 = 55.0f;
    rumble.attack = 0.2f;
    rumble.release = 0.4f;
    rumble.lowpass = 300.0f;
    Render(b, rumble);
    return b;
}

// An arena's bed of sound, looped: a low lava rumble or a thin wind.
Buffer ArenaLoop(bool lava) {
    Buffer b(2.8f, true);
    for (int i = 0; i < 4; ++i) {
        // Gusts start every 0.7 s, a quarter of the 2.8 s loop, so the step from the fourth gust
        // (2.1 s) to the first of the next pass is also 0.7 s. Each lasts 1.2 s, half of it fading
        // in and half fading out, so neighbours overlap by 0.5 s and the bed has no evident seam.
        Tone air = T(Wave::Noise, i * 0.7f, 1.2f, lava ? 400.0f : 1800.0f, lava ? 0.35f : 0.2f);
        air.attack = 0.6f;
        air.release = 0.6f;
        air.lowpass = lava ? 250.0f : 900.0f;
        // Lava uses seeds 71 to 74, wind 81 to 84 and the pops 91 to 96, so no two layers share a
        // seed and the ear does not pick out a repeat.
        air.seed = (lava ? 71 : 81) + i;
        Render(b, air);
    }
    if (lava)
        for (int i = 0; i < 6; ++i) {
            // The 0.43 s spacing does not divide into the gusts' 0.7 s, so pops fall at changing
            // points of the rumble. The last one starts at 2.35 s and is over before the loop
            // ends.
            Tone pop = T(Wave::Noise, 0.2f + i * 0.43f, 0.06f, 1200.0f, 0.25f);
            pop.halfLife = 0.02f;
            pop.lowpass = 1500.0f;
            pop.seed = 91 + i;
            Render(b, pop);
        }
    return b;
}

Buffer Shrink() {
    Buffer b(0.5f);
    Tone t = T(Wave::Triangle, 0, 0.4f, 900.0f, 0.45f);
    t.f1 = 250.0f;
    t.vibratoHz = 18.0f;
    t.vibratoDepth = 0.5f;
    Render(b, t);
    return b;
}

Buffer PlatformDrop() {
    Buffer b(0.8f);
    Tone creak = T(Wave::Saw, 0, 0.25f, 180.0f, 0.35f);
    creak.f1 = 140.0f;
    creak.vibratoHz = 25.0f;
    creak.vibratoDepth = 1.0f;
    creak.lowpass = 1200.0f;
    Render(b, creak);
    Tone fall = T(Wave::Noise, 0.2f, 0.5f, 700.0f, 0.5f);
    fall.attack = 0.15f;
    fall.halfLife = 0.2f;
    fall.lowpass = 600.0f;
    Render(b, fall);
    return b;
}

Buffer TrapBlade() {
    Buffer b(0.5f);
    Tone swish = T(Wave::Noise, 0, 0.3f, 7000.0f, 0.6f);
    swish.attack = 0.12f;
    swish.halfLife = 0.06f;
    swish.lowpass = 4000.0f;
    Render(b, swish);
    // Enters at 0.12 s, the moment the swish finishes its attack, so the metallic ring sounds at
    // the loudest point of the swing.
    Tone ring = T(Wave::Sine, 0.12f, 0.3f, 2100.0f, 0.2f);
    ring.halfLife = 0.08f;
    Render(b, ring);
    return b;
}

// --- music ---------------------------------------------------------------

struct Song {
    float bpm;
    int bars;                  // 4/4
    // Must hold at least one entry, because the bar number is taken modulo its size. A list
    // shorter than bars simply repeats.
    std::vector<int> chords;   // root of each bar, semitones from A4
    // Sets the third of the pad chord for the whole song: 3 semitones above the root when true, 4
    // when false. It cannot vary from bar to bar.
    bool minor;
    // Placed by index alone, without looking at bars, so it needs bars * 8 entries to fill the
    // loop: 32 for the four-bar songs below. An entry of 98 lengthens the note before it.
    std::vector<int> melody;   // one entry per eighth note; 99 rests
    Wave lead;
    // Compared with two thresholds: above 0.2 the hat plays all eighths instead of just the beats,
    // and above 0.5 an extra kick is added.
    float swingDrums;          // 0..1: how busy the drums are
};

// Lays down bass, pad and drums bar by bar, then runs the melody over the whole length in a second
// pass, so that a held note may cross a bar line. All times derive from beat, so changing bpm
// rescales the piece and the loop length together.
Buffer RenderSong(const Song& song) {
    const float beat = 60.0f / song.bpm;
    // Four beats to a bar: at 120 bpm a beat is 0.5 s and four bars make 8 s. The length must be a
    // whole number of bars for the loop to keep time, with no tail added as the effects do.
    Buffer b(beat * 4 * song.bars, true);
    Noise hatNoise(3);
    for (int bar = 0; bar < song.bars; ++bar) {
        const int root = song.chords[bar % song.chords.size()];
        const float barStart = bar * 4 * beat;
        // Bass: root and fifth on the beats.
        for (int q = 0; q < 4; ++q) {
            // Two octaves under the root, with the fifth (+7) on beats two and four. For a root of
            // 0 that alternates A2 and E3.
            Tone bass = T(Wave::Triangle, barStart + q * beat, beat * 0.8f, Note(root - 24 + (q % 2 ? 7 : 0)), 0.45f);
            bass.release = 0.05f;
            Render(b, bass);
        }
        // Pad: the chord, soft.
        for (int third : {0, song.minor ? 3 : 4, 7}) {
            Tone pad = T(Wave::Saw, barStart, beat * 4 * 0.95f, Note(root - 12 + third), 0.08f);
            pad.attack = 0.2f;
            pad.lowpass = 900.0f;
            pad.release = 0.2f;
            Render(b, pad);
        }
        // Drums.
        for (int e = 0; e < 8; ++e) {
            const float at = barStart + e * beat / 2;
            // Eighths 0 and 4 are beats one and three. Busy songs also kick on eighth 5, the
            // off-beat just after beat three.
            if (e % 4 == 0 || (song.swingDrums > 0.5f && e == 5)) {
                Tone kick = T(Wave::Sine, at, 0.18f, 140.0f, 0.7f);
                kick.f1 = 45.0f;
                kick.halfLife = 0.05f;
                Render(b, kick);
            }
            if (e % 4 == 2) {
                Tone snare = T(Wave::Noise, at, 0.15f, 5000.0f, 0.35f);
                snare.halfLife = 0.04f;
                snare.lowpass = 3500.0f;
                snare.seed = 17 + e;
                Render(b, snare);
            }
            // The comparison is strict, so a song set to exactly 0.2, as Menu is, has hats on the
            // four beats only, while Meadow at 0.3 has all eight.
            if (song.swingDrums > 0.2f || e % 2 == 0) {
                Tone hat = T(Wave::Noise, at, 0.03f, 9000.0f, 0.12f);
                // Eight seeds are set aside per bar, so no two hats in a song use the same one.
                hat.seed = 29 + bar * 8 + e;
                hat.release = 0.01f;
                Render(b, hat);
            }
        }
    }
    // Melody over the whole loop, eighth notes.
    for (size_t i = 0; i < song.melody.size(); ++i) {
        if (song.melody[i] == 99) continue;
        // Counts the note's own eighth plus the holds directly after it. The scan stops at the end
        // of the list, so a note is not held across the loop point.
        size_t len = 1;
        while (i + len < song.melody.size() && song.melody[i + len] == 98) ++len;  // 98 holds
        // A hold was already counted into the note before it and must not start a sound of its
        // own; 98 would otherwise be played as a pitch.
        if (song.melody[i] == 98) continue;
        // Sounds for 90% of its slot so that repeated notes stay separate. In Meadow an eighth is
        // 0.25 s, so a note with one hold lasts 2 * 0.25 * 0.9 = 0.45 s.
        Tone lead = T(song.lead, i * beat / 2, len * beat / 2 * 0.9f, Note(song.melody[i]), 0.22f);
        lead.duty = 0.25f;
        lead.lowpass = 3000.0f;
        // Vibrato is kept for notes of three eighths or more; on shorter ones there is no time for
        // it to be heard as anything but a wobble.
        lead.vibratoHz = len > 2 ? 5.0f : 0.0f;
        lead.vibratoDepth = 0.12f;
        lead.release = 0.04f;
        Render(b, lead);
    }
    return b;
}

// Shorthand for the song tables. RenderSong, RenderMotif and the section motifs spell out 99 and
// 98 as literals, so these values cannot be changed here alone. No real note may use either
// number.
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
    // Covers battles 2 to 6; the plain battle loop comes from Battle. Any number without a case,
    // not just 6, gets the final song.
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


// --- beach soundtracks ----------------------------------------------------
// Longer pieces for the levels, built from sections: each section has its own
// chord progression, a two-bar motif that the arrangement repeats, answers
// (the motif shifted to the next chord) and varies, and its own drum feel and
// lead voice. A piece runs a minute or more and ends where it began, so the
// soundtrack's back-to-back plays join up.

struct Section {
    int bars;
    // Starts again from the first chord with each section and repeats when bars exceeds its size.
    // It must not be empty.
    std::vector<int> chords;  // root per bar, semitones from A4
    // May be empty, which makes the section accompaniment only; the pieces below open and close
    // that way.
    std::vector<int> motif;   // 16 eighths over two bars; 99 rests, 98 holds
    Wave lead;
    // Works in strict steps: above 0 gives kick and shaker, above 0.3 adds the snare, above 0.5
    // the woodblock and above 0.6 two more kicks. A section at exactly 0.3 therefore has no snare.
    float drums;              // 0 none .. 1 busy
    // The three flags are independent, so a section can be thinned out by dropping one voice, as
    // the fourth section of TidePools does with the bass.
    bool pad, bass, arp;
    // In semitones, negative for down. It is first used in the section's third bar, so it does
    // nothing in sections without a motif.
    int transpose;            // of the motif's second pass in each four bars
};

struct Piece {
    float bpm;
    bool minor;
    std::vector<Section> sections;
};

// Renders the accompaniment of one bar; the motif is added separately by RenderPiece because it
// spans two. barIndex counts from the start of the piece, not of the section, so drum seeds and
// the woodblock pattern carry on across section changes.
void RenderBar(Buffer& b, float barStart, float beat, int root, bool minor, const Section& s, int barIndex,
               uint32_t seed) {
    const int third = minor ? 3 : 4;
    if (s.bass) {
        // Semitones above the low root, one per eighth, with 99 as a rest. Holds are not
        // understood here: a 98 would be played as a note.
        const int pattern[8] = {0, 99, 7, 0, 99, 0, 7, 12};
        for (int e = 0; e < 8; ++e) {
            if (pattern[e] == 99) continue;
            Tone bass = T(Wave::Triangle, barStart + e * beat / 2, beat * 0.45f, Note(root - 24 + pattern[e]), 0.4f);
            bass.release = 0.04f;
            Render(b, bass);
        }
    }
    if (s.pad) {
        for (int n : {0, third, 7, 12}) {
            Tone pad = T(Wave::Saw, barStart, beat * 4 * 0.97f, Note(root - 12 + n), 0.06f);
            pad.attack = 0.3f;
            pad.lowpass = 800.0f;
            pad.release = 0.25f;
            pad.vibratoHz = 0.3f;
            pad.vibratoDepth = 0.05f;
            Render(b, pad);
        }
    }
    if (s.arp) {
        // Climbs from the root to the fifth above the octave (19) and back down, following the
        // chord's own third: in minor 0, 7, 12, 15, 19, 15, 12, 7. The bar ends on 7, ready to
        // drop to the next root.
        const int steps[8] = {0, 7, 12, third + 12, 19, third + 12, 12, 7};
        for (int e = 0; e < 8; ++e) {
            Tone a = T(Wave::Square, barStart + e * beat / 2, beat * 0.35f, Note(root + steps[e]), 0.07f);
            a.duty = 0.125f;
            a.halfLife = 0.08f;
            a.lowpass = 2600.0f;
            Render(b, a);
        }
    }
    if (s.drums > 0.0f) {
        for (int e = 0; e < 8; ++e) {
            const float at = barStart + e * beat / 2;
            // Beats one and three, plus eighths 3 and 6 in sections above 0.6.
            const bool kick = e == 0 || e == 4 || (s.drums > 0.6f && (e == 3 || e == 6));
            if (kick) {
                Tone k = T(Wave::Sine, at, 0.2f, 150.0f, 0.6f);
                k.f1 = 45.0f;
                k.halfLife = 0.05f;
                Render(b, k);
            }
            if ((e == 2 || e == 6) && s.drums > 0.3f) {
                Tone sn = T(Wave::Noise, at, 0.16f, 5000.0f, 0.3f);
                sn.halfLife = 0.04f;
                sn.lowpass = 3800.0f;
                sn.seed = seed + 101 * barIndex + e;
                Render(b, sn);
            }
            // Shaker on every eighth, a woodblock answer on the off-beats.
            Tone hat = T(Wave::Noise, at + (e % 2 ? beat * 0.06f : 0.0f), 0.04f, 9000.0f, e % 2 ? 0.1f : 0.06f);
            // The seed changes with the bar as well as the eighth, so the shaker does not repeat
            // one bar's noise over and over.
            hat.seed = seed + 7 * barIndex + e;
            hat.release = 0.015f;
            Render(b, hat);
            // The sum with the bar number moves the block around: eighth 3 in bar 0, eighth 5 in
            // bar 1, eighths 1 and 7 in bar 2, then the same three bars again.
            if (s.drums > 0.5f && e % 2 == 1 && (barIndex + e) % 3 == 0) {
                Tone wood = T(Wave::Sine, at, 0.06f, 1200.0f, 0.12f);
                wood.halfLife = 0.015f;
                Render(b, wood);
            }
        }
    }
}

// Plays one pass of a motif from start, moved by shift semitones. The caller picks start and
// shift; the length comes from the list, so 16 entries fill two bars.
void RenderMotif(Buffer& b, float start, float beat, const std::vector<int>& motif, int shift, Wave lead, float gain) {
    for (size_t i = 0; i < motif.size(); ++i) {
        // Rests and holds are dropped before the shift is added, so transposing can never turn a
        // 98 or 99 into a pitch.
        if (motif[i] == 99 || motif[i] == 98) continue;
        size_t len = 1;
        while (i + len < motif.size() && motif[i + len] == 98) ++len;
        Tone t = T(lead, start + i * beat / 2, len * beat / 2 * 0.9f, Note(motif[i] + shift), gain);
        t.duty = 0.25f;
        t.lowpass = 3200.0f;
        t.vibratoHz = len > 2 ? 5.0f : 0.0f;
        t.vibratoDepth = 0.12f;
        t.release = 0.05f;
        Render(b, t);
        // A soft echo a dotted eighth later: the beach's open air.
        Tone echo = t;
        // Three quarters of a beat is a dotted eighth. The echo keeps the note's pitch, length and
        // vibrato from the copy, and a late note's echo can run into the next two bars. The four
        // pieces end on a section without a motif, so no echo reaches the loop point.
        echo.start += beat * 0.75f;
        echo.gain *= 0.3f;
        echo.lowpass = 1800.0f;
        Render(b, echo);
    }
}

// Walks the sections in order, rendering each bar's accompaniment and starting the motif on every
// second bar. The seed only reaches the drum noise; notes and timing come from the Piece alone.
Buffer RenderPiece(const Piece& piece, uint32_t seed) {
    const float beat = 60.0f / piece.bpm;
    int bars = 0;
    // The total is needed first because the buffer is made at its full size. SunnyShore has 36
    // bars at 116 bpm, which is about 74.5 s.
    for (const Section& s : piece.sections) bars += s.bars;
    Buffer b(beat * 4 * bars, true);
    int bar = 0;
    for (const Section& s : piece.sections) {
        // Two counters run together: i restarts in each section and picks the chord and motif
        // pass, while bar runs on through the piece and fixes the time.
        for (int i = 0; i < s.bars; ++i, ++bar) {
            const float barStart = bar * 4 * beat;
            RenderBar(b, barStart, beat, s.chords[i % s.chords.size()], piece.minor, s, bar, seed);
            // A motif covers two bars, so it starts on even ones. Sections need an even number of
            // bars, or the last pass would run into the next section.
            if (!s.motif.empty() && i % 2 == 0) {
                // Pass 1 as written, pass 2 moved by the section's answer, and
                // every fourth pair an octave up for a lift.
                const int pair = i / 2;
                // With a transpose of 5, an eight-bar section shifts its four passes by 0, 5, 0
                // and 17. A four-bar section has just the first two, so it never reaches the
                // octave lift.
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
    // Values follow the order of Section's members: bars, chords, motif, lead, drums, pad, bass,
    // arp, transpose. The first and last sections are identical, so the ending leads back into the
    // opening.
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
    // The opening and closing sections have drums at 0, which skips the whole drum block, shaker
    // included. 28 bars at 96 bpm last 70 s.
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
    // Opens without the pad, on bass, arpeggio and busy drums. The fourth section answers a fifth
    // up, so its passes shift by 0, 7, 0 and 19.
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
    // The fourth section drops the bass and eases the drums to 0.3, which also silences the snare,
    // so the full-strength return of the first motif after it hits harder.
    return {126, true,
            {{4, a, {}, Wave::Saw, 0.5f, true, true, false, 0},
             {8, a, m1, Wave::Saw, 0.8f, true, true, true, 3},
             {8, b, m2, Wave::Square, 0.9f, true, true, true, -2},
             {4, a, {}, Wave::Triangle, 0.3f, true, false, true, 0},
             {8, a, m1, Wave::Saw, 1.0f, true, true, true, 5},
             {4, a, {}, Wave::Saw, 0.5f, true, true, false, 0}}};
}

// --- hazard and enemy effects ----------------------------------------------

Buffer CannonFire() {
    Buffer b(0.9f);
    Tone thump = T(Wave::Sine, 0, 0.5f, 120.0f, 0.9f);
    thump.f1 = 35.0f;
    thump.halfLife = 0.12f;
    Render(b, thump);
    Tone blast = T(Wave::Noise, 0, 0.7f, 4000.0f, 0.6f);
    blast.halfLife = 0.12f;
    blast.lowpass = 1400.0f;
    blast.seed = 61;
    Render(b, blast);
    return b;
}

Buffer Spit() {
    Buffer b(0.35f);
    Tone pop = T(Wave::Square, 0, 0.12f, 500.0f, 0.4f);
    pop.f1 = 180.0f;
    pop.duty = 0.3f;
    pop.halfLife = 0.04f;
    pop.lowpass = 2500.0f;
    Render(b, pop);
    Tone hiss = T(Wave::Noise, 0.02f, 0.25f, 7000.0f, 0.3f);
    hiss.halfLife = 0.06f;
    hiss.lowpass = 5000.0f;
    hiss.seed = 62;
    Render(b, hiss);
    return b;
}

Buffer ClubSwing() {
    Buffer b(0.45f);
    // Attack and release take up 0.35 of the 0.4 s, so the sound is nearly all swell and fade,
    // like something passing by.
    Tone whoosh = T(Wave::Noise, 0, 0.4f, 3000.0f, 0.5f);
    whoosh.attack = 0.15f;
    whoosh.release = 0.2f;
    whoosh.lowpass = 1600.0f;
    whoosh.seed = 63;
    Render(b, whoosh);
    Tone low = T(Wave::Sine, 0.1f, 0.25f, 220.0f, 0.2f);
    low.f1 = 120.0f;
    low.attack = 0.08f;
    Render(b, low);
    return b;
}

Buffer SwitchPress() {
    Buffer b(0.3f);
    Tone clunk = T(Wave::Square, 0, 0.08f, 300.0f, 0.45f);
    clunk.f1 = 150.0f;
    clunk.halfLife = 0.03f;
    clunk.lowpass = 1800.0f;
    Render(b, clunk);
    // Overlaps the last 0.02 s of the clunk, so the two read as a single press with a latch at its
    // end.
    Tone click = T(Wave::Sine, 0.06f, 0.1f, 1600.0f, 0.3f);
    click.halfLife = 0.02f;
    Render(b, click);
    return b;
}

Buffer CrabGrowl() {
    Buffer b(0.8f);
    Tone g = T(Wave::Saw, 0, 0.7f, 95.0f, 0.5f);
    g.f1 = 70.0f;
    g.vibratoHz = 11.0f;
    g.vibratoDepth = 0.8f;
    g.lowpass = 700.0f;
    g.attack = 0.06f;
    g.release = 0.15f;
    Render(b, g);
    Tone rasp = T(Wave::Noise, 0, 0.6f, 2000.0f, 0.15f);
    rasp.lowpass = 900.0f;
    rasp.attack = 0.05f;
    rasp.seed = 64;
    Render(b, rasp);
    return b;
}
}  // namespace

// Returns 2 for a wrong argument count, 1 if at least one clip could not be written and 0
// otherwise, so a build step can tell the cases apart.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen <assets dir>\n");
        return 2;
    }
    const std::string root = argv[1];
    struct Clip {
        const char* file;
        // Takes no arguments, so plain recipes are listed by name and those with parameters are
        // wrapped in a lambda that fixes their values.
        std::function<Buffer()> make;
    };
    // To add a sound, write its recipe and list it here. Paths are relative to the assets
    // directory, and main does not itself create the sounds and music folders.
    const std::vector<Clip> clips = {
        {"sounds/crystal_chime.wav", CrystalChime},
        {"sounds/jump.wav", Jump},
        {"sounds/hurt.wav", Hurt},
        {"sounds/splash_fall.wav", SplashFall},
        {"sounds/win_fanfare.wav", WinFanfare},
        {"sounds/lose.wav", Lose},
        {"sounds/revive.wav", Revive},
        {"sounds/footsteps.wav", Footsteps},
        {"sounds/button_click.wav", ButtonClick},
        {"sounds/poof.wav", Poof},
        {"sounds/explosion.wav", Explosion},
        {"sounds/growl.wav", Growl},
        {"sounds/heal.wav", Heal},
        {"sounds/spell_select.wav", SpellSelect},
        {"sounds/cast_basic.wav", [] { return Cast(Wave::Triangle, 600, 900, 5000, 0.35f, 41); }},
        {"sounds/cast_fire.wav", [] { return Cast(Wave::Saw, 200, 120, 3000, 0.5f, 42); }},
        {"sounds/cast_ice.wav", [] { return Cast(Wave::Sine, 1500, 2400, 9000, 0.45f, 43); }},
        {"sounds/cast_poison.wav", [] { return Cast(Wave::Square, 300, 180, 2000, 0.5f, 44); }},
        {"sounds/cast_thunder.wav", Thunder},
        {"sounds/fireball.wav", [] { return Cast(Wave::Saw, 150, 90, 2500, 0.6f, 45); }},
        {"sounds/door_slide.wav", DoorSlide},
        {"sounds/stomp.wav", Stomp},
        {"sounds/shrink.wav", Shrink},
        {"sounds/platform_drop.wav", PlatformDrop},
        {"sounds/trap_blade.wav", TrapBlade},
        {"sounds/shop_buy.wav", ShopBuy},
        {"sounds/outfit_select.wav", OutfitSelect},
        {"sounds/shop_failed.wav", ShopFailed},
        {"sounds/level_load.wav", LevelLoad},
        {"music/meadow_loop.wav", [] { return RenderSong(Meadow()); }},
        {"music/cave_loop.wav", [] { return RenderSong(Cave()); }},
        {"music/battle_loop.wav", [] { return RenderSong(Battle()); }},
        {"music/menu_loop.wav", [] { return RenderSong(Menu()); }},
        {"music/beach_sunny_shore.wav", [] { return RenderPiece(SunnyShore(), 301); }},
        {"music/beach_tide_pools.wav", [] { return RenderPiece(TidePools(), 302); }},
        {"music/beach_palm_chase.wav", [] { return RenderPiece(PalmChase(), 303); }},
        {"music/beach_lighthouse.wav", [] { return RenderPiece(Lighthouse(), 304); }},
        {"sounds/cannon_fire.wav", CannonFire},
        {"sounds/spit.wav", Spit},
        {"sounds/club_swing.wav", ClubSwing},
        {"sounds/switch_press.wav", SwitchPress},
        {"sounds/crab_growl.wav", CrabGrowl},
        {"music/battle_2_loop.wav", [] { return RenderSong(BattleSong(2)); }},
        {"music/battle_3_loop.wav", [] { return RenderSong(BattleSong(3)); }},
        {"music/battle_4_loop.wav", [] { return RenderSong(BattleSong(4)); }},
        {"music/battle_5_loop.wav", [] { return RenderSong(BattleSong(5)); }},
        {"music/battle_6_loop.wav", [] { return RenderSong(BattleSong(6)); }},
        {"sounds/fire_wall.wav", FireWall},
        {"sounds/arena_lava.wav", [] { return ArenaLoop(true); }},
        {"sounds/arena_wind.wav", [] { return ArenaLoop(false); }},
    };
    int failed = 0;
    for (const Clip& c : clips) {
        Buffer b = c.make();
        // Runs on the finished clip, after all its layers are in and before it is written. Recipe
        // gains are therefore chosen against each other within a clip; Explosion's, for one, add
        // up to 2.3.
        Normalise(b);
        const std::string path = root + "/" + c.file;
        // A failed clip is reported and counted but does not stop the run, so one pass shows all
        // the files that could not be written.
        if (!WriteWav(path, b)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            ++failed;
            continue;
        }
        // The column of 28 fits the longest name in the table, the 27 characters of
        // music/beach_sunny_shore.wav, and keeps the durations lined up.
        std::printf("%-28s %5.2f s\n", c.file, b.Seconds());
    }
    return failed ? 1 : 0;
}
