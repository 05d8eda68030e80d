// The sound effects: the hero, pickups, hazards, enemies, spells and the
// menu's buttons. Short clips, written as WAV.
#include <cstdint>

#include "tracks.h"
#include "voices.h"

namespace soundgen {
namespace {

// Three bell notes start 0.06 s apart but last 0.5 s each, so they ring over one another. The last
// begins at 0.12 s and ends at 0.62 s, inside the 0.7 s buffer.
Buffer CrystalChime() {
    Buffer b(0.7f);
    const int notes[] = {19, 26, 31};  // E6, B6, E7: a bright sparkle
    for (int i = 0; i < 3; ++i) {
        Tone t = MakeTone(Wave::Sine, i * 0.06f, 0.5f, Note(notes[i]), 0.5f);
        t.halfLife = 0.12f;
        t.release = 0.1f;
        Render(b, t);
        // Copied only after the half-life and release are set, so the overtone shares the note's
        // start, length and release. Its own half-life of 0.05 s against 0.12 s makes it die
        // first, leaving the plain sine to ring on.
        Tone overtone = t;
        overtone.f0 *= 2.76f;  // a bell's inharmonic partial
        overtone.gain = 0.15f;
        overtone.halfLife = 0.05f;
        Render(b, overtone);
    }
    return b;
}

// The jump is heard in the glide from f0 to f1: 280 Hz up to 760 Hz, nearly an octave and a half
// within 0.22 s.
Buffer Jump() {
    Buffer b(0.28f);
    Tone t = MakeTone(Wave::Square, 0, 0.22f, 280.0f, 0.4f);
    t.f1 = 760.0f;
    t.duty = 0.3f;
    t.halfLife = 0.12f;
    t.lowpass = 3000.0f;
    Render(b, t);
    return b;
}

// A saw dropping to a third of its pitch, 420 Hz to 140 Hz, carries the cry, while the noise
// covers just the first 0.12 s to roughen the onset.
Buffer Hurt() {
    Buffer b(0.4f);
    Tone t = MakeTone(Wave::Saw, 0, 0.32f, 420.0f, 0.5f);
    t.f1 = 140.0f;
    t.halfLife = 0.15f;
    t.lowpass = 2000.0f;
    Render(b, t);
    Tone grit = MakeTone(Wave::Noise, 0, 0.12f, 2500.0f, 0.25f);
    grit.halfLife = 0.04f;
    Render(b, grit);
    return b;
}

// Two stages in sequence: a whistle falling for 0.5 s, then the impact.
Buffer SplashFall() {
    Buffer b(1.2f);
    Tone whistle = MakeTone(Wave::Sine, 0, 0.5f, 1100.0f, 0.35f);
    whistle.f1 = 220.0f;
    Render(b, whistle);
    // The splash and the plop below both start at 0.5 s, the moment the whistle ends. If the
    // whistle's length changes, both starts must move with it, and the splash must still finish
    // (now at 1.1 s) before the 1.2 s buffer does.
    Tone splash = MakeTone(Wave::Noise, 0.5f, 0.6f, 6000.0f, 0.7f);
    splash.attack = 0.01f;
    splash.halfLife = 0.15f;
    splash.lowpass = 1800.0f;
    splash.release = 0.1f;
    Render(b, splash);
    Tone plop = MakeTone(Wave::Sine, 0.5f, 0.2f, 160.0f, 0.5f);
    plop.f1 = 60.0f;
    plop.halfLife = 0.06f;
    Render(b, plop);
    return b;
}

Buffer WinFanfare() {
    Buffer b(1.8f);
    const int melody[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        // The first three notes last 0.13 s in steps of 0.14 s, so they stay just detached. The
        // last, i == 3, is held for 1 s and is the one given a decay and vibrato.
        Tone t = MakeTone(Wave::Square, i * 0.14f, i == 3 ? 1.0f : 0.13f, Note(melody[i]), 0.3f);
        t.duty = 0.25f;
        t.lowpass = 3500.0f;
        t.halfLife = i == 3 ? 0.5f : 0.0f;
        t.vibratoHz = i == 3 ? 5.5f : 0.0f;
        t.vibratoDepth = 0.15f;
        t.release = 0.15f;
        Render(b, t);
    }
    for (int n : {-9, -5, -2}) {  // C4 E4 G4 held under the last note
        // The start of 0.42 s is the last melody note's, 3 * 0.14, written out by hand. A change
        // to the melody's step has to be repeated here or the chord comes in early or late.
        Tone pad = MakeTone(Wave::Triangle, 0.42f, 1.0f, Note(n), 0.2f);
        pad.halfLife = 0.6f;
        pad.release = 0.2f;
        Render(b, pad);
    }
    return b;
}

// Each of the three falling notes fills 0.26 s of a 0.3 s step, leaving a short gap between them.
Buffer Lose() {
    Buffer b(1.6f);
    const int notes[] = {-2, -3, -4};  // G4, F#4, F4, then a sagging E4
    for (int i = 0; i < 3; ++i) {
        Tone t = MakeTone(Wave::Saw, i * 0.3f, 0.26f, Note(notes[i]), 0.35f);
        t.lowpass = 1200.0f;
        Render(b, t);
    }
    // Starting at 0.9 s puts this note on the fourth step of the same 0.3 s rhythm. It slides two
    // semitones, from E4 to D4, and ends at 1.5 s in a 1.6 s buffer.
    Tone last = MakeTone(Wave::Saw, 0.9f, 0.6f, Note(-5), 0.35f);
    last.f1 = Note(-7);
    last.lowpass = 1000.0f;
    last.vibratoHz = 6.0f;
    last.vibratoDepth = 0.3f;
    last.release = 0.1f;
    Render(b, last);
    return b;
}

// Six quick notes climb from C5 to G6 over a slower sine. The notes start 0.07 s apart, so the
// last one begins at 0.35 s and ends at 0.75 s.
Buffer Revive() {
    Buffer b(1.0f);
    const int notes[] = {3, 7, 10, 14, 17, 22};
    for (int i = 0; i < 6; ++i) {
        Tone t = MakeTone(Wave::Triangle, i * 0.07f, 0.4f, Note(notes[i]), 0.35f);
        t.halfLife = 0.15f;
        t.vibratoHz = 8.0f;
        t.vibratoDepth = 0.1f;
        Render(b, t);
    }
    // The swell rises one octave, C4 to C5, and so arrives at the pitch the run of notes started
    // from. Its 0.3 s attack keeps it behind the first few notes.
    Tone swell = MakeTone(Wave::Sine, 0, 0.8f, Note(-9), 0.3f);
    swell.f1 = Note(3);
    swell.attack = 0.3f;
    swell.release = 0.15f;
    Render(b, swell);
    return b;
}

// The steps fall at 0 s and 0.25 s, half the buffer apart, so the gap across the loop point equals
// the gap between them. Change the 0.25 and the 0.5 together or the walk will limp.
Buffer Footsteps() {
    Buffer b(0.5f);  // two steps; loops while the hero walks
    for (int i = 0; i < 2; ++i) {
        // The second step gets a brighter pitch (1100 against 900) and its own seed, so the two
        // feet don't sound identical.
        Tone thump = MakeTone(Wave::Noise, i * 0.25f, 0.08f, 900.0f + 200.0f * i, 0.8f);
        thump.halfLife = 0.025f;
        thump.lowpass = 700.0f;
        thump.seed = 11 + i;
        Render(b, thump);
        Tone body = MakeTone(Wave::Sine, i * 0.25f, 0.06f, 110.0f, 0.4f);
        body.f1 = 70.0f;
        body.halfLife = 0.02f;
        Render(b, body);
    }
    return b;
}

// Both layers start at 0 with no delay, and the longer one lasts only 0.03 s, so the click answers
// a press at once.
Buffer ButtonClick() {
    Buffer b(0.08f);
    Tone click = MakeTone(Wave::Square, 0, 0.03f, 1400.0f, 0.5f);
    click.halfLife = 0.01f;
    click.release = 0.01f;
    Render(b, click);
    Tone tick = MakeTone(Wave::Noise, 0, 0.01f, 8000.0f, 0.3f);
    tick.release = 0.005f;
    Render(b, tick);
    return b;
}

// Soft noise takes 0.02 s to come in, which keeps the start from cracking, and a sine falling from
// 300 Hz to 90 Hz gives it some body.
Buffer Poof() {
    Buffer b(0.45f);
    Tone t = MakeTone(Wave::Noise, 0, 0.35f, 4000.0f, 0.8f);
    t.attack = 0.02f;
    t.halfLife = 0.08f;
    t.lowpass = 1500.0f;
    Render(b, t);
    Tone puff = MakeTone(Wave::Sine, 0, 0.25f, 300.0f, 0.3f);
    puff.f1 = 90.0f;
    puff.halfLife = 0.07f;
    Render(b, puff);
    return b;
}

// Three layers share one start and differ in length: a 0.05 s crack for the edge, a 0.7 s sine
// sinking to 35 Hz for the weight, and 1 s of dull noise for the tail.
Buffer Explosion() {
    Buffer b(1.2f);
    Tone blast = MakeTone(Wave::Noise, 0, 1.0f, 3000.0f, 1.0f);
    blast.attack = 0.003f;
    blast.halfLife = 0.18f;
    blast.lowpass = 900.0f;
    blast.release = 0.15f;
    Render(b, blast);
    Tone boom = MakeTone(Wave::Sine, 0, 0.7f, 90.0f, 0.9f);
    boom.f1 = 35.0f;
    boom.halfLife = 0.2f;
    Render(b, boom);
    Tone crack = MakeTone(Wave::Noise, 0, 0.05f, 9000.0f, 0.4f);
    crack.release = 0.02f;
    crack.seed = 99;
    Render(b, crack);
    return b;
}

// The saw and the breath last the same 1.1 s and have the same release, so they stop together; the
// breath's longer attack lets the voice lead.
Buffer Growl() {
    Buffer b(1.3f);
    Tone t = MakeTone(Wave::Saw, 0, 1.1f, 78.0f, 0.6f);
    t.f1 = 62.0f;
    t.attack = 0.15f;
    t.vibratoHz = 13.0f;  // the rattle of a throat
    t.vibratoDepth = 0.8f;
    t.lowpass = 600.0f;
    t.release = 0.15f;
    Render(b, t);
    Tone breath = MakeTone(Wave::Noise, 0, 1.1f, 1800.0f, 0.3f);
    breath.attack = 0.2f;
    breath.lowpass = 900.0f;
    breath.release = 0.15f;
    Render(b, breath);
    return b;
}

Buffer Heal() {
    Buffer b(0.7f);
    for (int i = 0; i < 3; ++i) {
        // The pitches are stacked fourths, five semitones apart: 7, 12 and 17 give E5, A5 and D6.
        // The last starts at 0.18 s and ends at 0.53 s.
        Tone t = MakeTone(Wave::Sine, i * 0.09f, 0.35f, Note(7 + 5 * i), 0.4f);
        t.halfLife = 0.15f;
        t.vibratoHz = 7.0f;
        t.vibratoDepth = 0.2f;
        Render(b, t);
    }
    return b;
}

// Two notes, G5 then C6. The second starts at 0.07 s, exactly where the first ends, and only the
// second decays.
Buffer SpellSelect() {
    Buffer b(0.2f);
    Tone a = MakeTone(Wave::Triangle, 0, 0.07f, Note(10), 0.4f);
    Render(b, a);
    Tone c = MakeTone(Wave::Triangle, 0.07f, 0.1f, Note(15), 0.4f);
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
        Tone t = MakeTone(Wave::Sine, i * 0.07f, 0.3f, Note(notes[i]), 0.4f);
        t.halfLife = 0.12f;
        Render(b, t);
        // Each shine sits twelve semitones, one octave, above its note and starts with it, but
        // fades three times as fast, so it colours just the attack.
        Tone shine = MakeTone(Wave::Triangle, i * 0.07f, 0.12f, Note(notes[i] + 12), 0.12f);
        shine.halfLife = 0.04f;
        Render(b, shine);
    }
    return b;
}

// A soft swish and a chime as a character is put on.
Buffer OutfitSelect() {
    Buffer b(0.5f);
    Tone swish = MakeTone(Wave::Noise, 0, 0.22f, 2500.0f, 0.3f);
    swish.attack = 0.06f;
    swish.lowpass = 3000.0f;
    Render(b, swish);
    // The chime enters at 0.12 s while the swish is still sounding (until 0.22 s), which ties the
    // two into one gesture. It glides up a fifth, from E5 to B5.
    Tone chime = MakeTone(Wave::Triangle, 0.12f, 0.3f, Note(7), 0.4f);
    chime.f1 = Note(14);
    chime.halfLife = 0.12f;
    Render(b, chime);
    return b;
}

// A short low buzz falling a step: not enough stars.
Buffer ShopFailed() {
    Buffer b(0.45f);
    for (int i = 0; i < 2; ++i) {
        // The drop is three semitones: -14 is G3 and -17 is E3. A step of 0.16 s against a length
        // of 0.14 s keeps the two buzzes apart.
        Tone t = MakeTone(Wave::Square, i * 0.16f, 0.14f, Note(-14 - 3 * i), 0.3f);
        t.lowpass = 900.0f;
        t.duty = 0.3f;
        Render(b, t);
    }
    return b;
}

// A rising sweep as a level or battle starts loading.
Buffer LevelLoad() {
    Buffer b(0.7f);
    // The glide covers two octaves, 220 Hz to 880 Hz, in half a second.
    Tone sweep = MakeTone(Wave::Saw, 0, 0.5f, Note(-12), 0.3f);
    sweep.f1 = Note(12);
    sweep.lowpass = 2500.0f;
    sweep.release = 0.15f;
    Render(b, sweep);
    // The ping starts at 0.42 s, before the sweep ends at 0.5 s, so there is no hole between them.
    Tone ping = MakeTone(Wave::Sine, 0.42f, 0.25f, Note(16), 0.35f);
    ping.halfLife = 0.1f;
    Render(b, ping);
    return b;
}

// Each spell's cast: a whoosh coloured by the element.
Buffer Cast(Wave w, float f0, float f1, float noiseCut, float length, uint32_t seed) {
    // Everything scales with length, so a caller can stretch a spell without retuning it. For the
    // ice cast, length 0.45 and noiseCut 9000 give a 0.55 s buffer, half-lives of 0.15 s for the
    // noise and 0.18 s for the tone, and a 4500 Hz noise lowpass. The pitch outlasts the whoosh,
    // and f1 above f0 makes the spell rise, below it fall.
    Buffer b(length + 0.1f);
    Tone whoosh = MakeTone(Wave::Noise, 0, length, noiseCut, 0.5f);
    whoosh.attack = 0.04f;
    whoosh.halfLife = length / 3.0f;
    whoosh.lowpass = noiseCut / 2.0f;
    whoosh.seed = seed;
    Render(b, whoosh);
    Tone tone = MakeTone(w, 0, length, f0, 0.35f);
    tone.f1 = f1;
    tone.halfLife = length / 2.5f;
    tone.lowpass = 2500.0f;
    Render(b, tone);
    return b;
}

// The zap drops from 1800 Hz to 300 Hz with a 40 Hz wobble, about six swings in its 0.15 s. The
// rumble comes in at 0.05 s, under the zap, and carries on to 0.65 s.
Buffer Thunder() {
    Buffer b(0.8f);
    Tone zap = MakeTone(Wave::Square, 0, 0.15f, 1800.0f, 0.35f);
    zap.f1 = 300.0f;
    zap.duty = 0.15f;
    zap.vibratoHz = 40.0f;
    zap.vibratoDepth = 3.0f;
    Render(b, zap);
    Tone rumble = MakeTone(Wave::Noise, 0.05f, 0.6f, 500.0f, 0.8f);
    rumble.halfLife = 0.2f;
    rumble.lowpass = 400.0f;
    rumble.seed = 5;
    Render(b, rumble);
    return b;
}

// The grind and the hum share length, attack and release so that they move as one sound.
Buffer DoorSlide() {
    Buffer b(1.1f);
    Tone grind = MakeTone(Wave::Noise, 0, 0.9f, 400.0f, 0.6f);
    grind.attack = 0.1f;
    grind.lowpass = 500.0f;
    grind.release = 0.15f;
    Render(b, grind);
    Tone hum = MakeTone(Wave::Saw, 0, 0.9f, 55.0f, 0.3f);
    hum.f1 = 45.0f;
    hum.attack = 0.1f;
    hum.lowpass = 300.0f;
    hum.release = 0.15f;
    Render(b, hum);
    // The thud lands at 0.9 s, when the sliding layers end. Its start has to follow their length,
    // or the door will seem to stop before or after it hits.
    Tone stopThud = MakeTone(Wave::Sine, 0.9f, 0.12f, 120.0f, 0.6f);
    stopThud.f1 = 60.0f;
    stopThud.halfLife = 0.04f;
    Render(b, stopThud);
    return b;
}

// The sine sinks from 110 Hz to 40 Hz for the weight, and the noise, with a shorter half-life, is
// gone well before it.
Buffer Stomp() {
    Buffer b(0.7f);
    Tone boom = MakeTone(Wave::Sine, 0, 0.5f, 110.0f, 1.0f);
    boom.f1 = 40.0f;
    boom.halfLife = 0.12f;
    Render(b, boom);
    Tone dirt = MakeTone(Wave::Noise, 0, 0.3f, 1500.0f, 0.5f);
    dirt.halfLife = 0.07f;
    dirt.lowpass = 800.0f;
    Render(b, dirt);
    return b;
}

// A wall of flame rising: a rushing roar that swells and fades.
Buffer FireWall() {
    Buffer b(1.2f);
    Tone roar = MakeTone(Wave::Noise, 0, 1.1f, 2500.0f, 0.8f);
    roar.attack = 0.25f;
    roar.release = 0.5f;
    roar.lowpass = 1400.0f;
    roar.seed = 61;
    Render(b, roar);
    // This layer is 0.1 s shorter than the roar and has a quicker attack and release, so the noise
    // is left to finish the sound.
    Tone rumble = MakeTone(Wave::Saw, 0, 1.0f, 70.0f, 0.3f);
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
    // Four gusts spaced 0.7 s apart make up the 2.8 s loop, so the count, the spacing and the
    // buffer length must change together. Each lasts 1.2 s, 0.6 s in and 0.6 s out, so neighbours
    // cross-fade; the last starts at 2.1 s and reaches past the buffer's end.
    for (int i = 0; i < 4; ++i) {
        Tone air = MakeTone(Wave::Noise, i * 0.7f, 1.2f, lava ? 400.0f : 1800.0f, lava ? 0.35f : 0.2f);
        air.attack = 0.6f;
        air.release = 0.6f;
        air.lowpass = lava ? 250.0f : 900.0f;
        // Each gust has its own seed, 71 to 74 for lava and 81 to 84 for wind, so the noise
        // doesn't audibly repeat inside the loop.
        air.seed = (lava ? 71 : 81) + i;
        Render(b, air);
    }
    if (lava)
        for (int i = 0; i < 6; ++i) {
            // The pops come every 0.43 s, out of step with the 0.7 s gusts, so they don't line up
            // into a beat. The last starts at 2.35 s, well inside the buffer.
            Tone pop = MakeTone(Wave::Noise, 0.2f + i * 0.43f, 0.06f, 1200.0f, 0.25f);
            pop.halfLife = 0.02f;
            pop.lowpass = 1500.0f;
            pop.seed = 91 + i;
            Render(b, pop);
        }
    return b;
}

// The boat under way: a steady rush of water along the hull, and the bow
// slapping into small waves twice a second (a seamless loop).
Buffer BoatWake() {
    Buffer b(2.0f, true);
    // A new rush starts every 0.5 s and lasts 1 s, so one fades in as another fades out and the
    // level stays roughly even. Four of them fill the 2 s loop, and the last runs on to 2.5 s.
    for (int i = 0; i < 4; ++i) {
        Tone rush = MakeTone(Wave::Noise, i * 0.5f, 1.0f, 1400.0f, 0.22f);
        rush.attack = 0.45f;
        rush.release = 0.45f;
        rush.lowpass = 650.0f;
        rush.seed = 121 + i;
        Render(b, rush);
    }
    for (int i = 0; i < 4; ++i) {
        // Slaps fall at 0.1, 0.6, 1.1 and 1.6 s. The next pass brings one at 2.1 s, so the
        // half-second beat holds across the join. The plunk below repeats the same start
        // expression and must stay in step with it.
        Tone slap = MakeTone(Wave::Noise, 0.1f + i * 0.5f, 0.22f, 3000.0f, 0.3f);
        slap.attack = 0.02f;
        slap.halfLife = 0.07f;
        slap.lowpass = 1300.0f;
        slap.seed = 131 + i;
        Render(b, slap);
        Tone plunk = MakeTone(Wave::Sine, 0.1f + i * 0.5f, 0.12f, 190.0f, 0.12f);
        plunk.f1 = 110.0f;
        plunk.halfLife = 0.04f;
        Render(b, plunk);
    }
    return b;
}

// The 18 Hz wobble makes about seven swings during the 0.4 s fall from 900 Hz to 250 Hz.
Buffer Shrink() {
    Buffer b(0.5f);
    Tone t = MakeTone(Wave::Triangle, 0, 0.4f, 900.0f, 0.45f);
    t.f1 = 250.0f;
    t.vibratoHz = 18.0f;
    t.vibratoDepth = 0.5f;
    Render(b, t);
    return b;
}

Buffer PlatformDrop() {
    Buffer b(0.8f);
    Tone creak = MakeTone(Wave::Saw, 0, 0.25f, 180.0f, 0.35f);
    creak.f1 = 140.0f;
    creak.vibratoHz = 25.0f;
    creak.vibratoDepth = 1.0f;
    creak.lowpass = 1200.0f;
    Render(b, creak);
    // The fall starts 0.05 s before the creak ends but needs 0.15 s to swell, so it reaches full
    // strength at 0.35 s, once the creak is over.
    Tone fall = MakeTone(Wave::Noise, 0.2f, 0.5f, 700.0f, 0.5f);
    fall.attack = 0.15f;
    fall.halfLife = 0.2f;
    fall.lowpass = 600.0f;
    Render(b, fall);
    return b;
}

Buffer TrapBlade() {
    Buffer b(0.5f);
    Tone swish = MakeTone(Wave::Noise, 0, 0.3f, 7000.0f, 0.6f);
    swish.attack = 0.12f;
    swish.halfLife = 0.06f;
    swish.lowpass = 4000.0f;
    Render(b, swish);
    // The ring starts at 0.12 s, which is the swish's attack time, so the metal sounds at the
    // loudest point of the swing. Keep the two values equal.
    Tone ring = MakeTone(Wave::Sine, 0.12f, 0.3f, 2100.0f, 0.2f);
    ring.halfLife = 0.08f;
    Render(b, ring);
    return b;
}

// The sine's plunge to 35 Hz gives the thump, and noise of the same half-life but a longer length
// leaves the smoke of the shot behind it.
Buffer CannonFire() {
    Buffer b(0.9f);
    Tone thump = MakeTone(Wave::Sine, 0, 0.5f, 120.0f, 0.9f);
    thump.f1 = 35.0f;
    thump.halfLife = 0.12f;
    Render(b, thump);
    Tone blast = MakeTone(Wave::Noise, 0, 0.7f, 4000.0f, 0.6f);
    blast.halfLife = 0.12f;
    blast.lowpass = 1400.0f;
    blast.seed = 61;
    Render(b, blast);
    return b;
}

Buffer Spit() {
    Buffer b(0.35f);
    Tone pop = MakeTone(Wave::Square, 0, 0.12f, 500.0f, 0.4f);
    pop.f1 = 180.0f;
    pop.duty = 0.3f;
    pop.halfLife = 0.04f;
    pop.lowpass = 2500.0f;
    Render(b, pop);
    // Delayed by 0.02 s so that the pop is heard first; the hiss then runs on to 0.27 s, after the
    // pop has ended.
    Tone hiss = MakeTone(Wave::Noise, 0.02f, 0.25f, 7000.0f, 0.3f);
    hiss.halfLife = 0.06f;
    hiss.lowpass = 5000.0f;
    hiss.seed = 62;
    Render(b, hiss);
    return b;
}

Buffer ClubSwing() {
    Buffer b(0.45f);
    Tone whoosh = MakeTone(Wave::Noise, 0, 0.4f, 3000.0f, 0.5f);
    whoosh.attack = 0.15f;
    whoosh.release = 0.2f;
    whoosh.lowpass = 1600.0f;
    whoosh.seed = 63;
    Render(b, whoosh);
    // The low tone starts at 0.1 s and peaks at 0.18 s, just after the whoosh does at 0.15 s, so
    // the swing sounds heaviest in the middle.
    Tone low = MakeTone(Wave::Sine, 0.1f, 0.25f, 220.0f, 0.2f);
    low.f1 = 120.0f;
    low.attack = 0.08f;
    Render(b, low);
    return b;
}

Buffer SwitchPress() {
    Buffer b(0.3f);
    Tone clunk = MakeTone(Wave::Square, 0, 0.08f, 300.0f, 0.45f);
    clunk.f1 = 150.0f;
    clunk.halfLife = 0.03f;
    clunk.lowpass = 1800.0f;
    Render(b, clunk);
    // The click overlaps the clunk's last 0.02 s, so the two read as one press and not as two
    // separate hits.
    Tone click = MakeTone(Wave::Sine, 0.06f, 0.1f, 1600.0f, 0.3f);
    click.halfLife = 0.02f;
    Render(b, click);
    return b;
}

// Built like Growl, a wobbling saw over noise, but shorter and higher (95 Hz to 70 Hz against 78
// Hz to 62 Hz), which makes for a smaller creature.
Buffer CrabGrowl() {
    Buffer b(0.8f);
    Tone g = MakeTone(Wave::Saw, 0, 0.7f, 95.0f, 0.5f);
    g.f1 = 70.0f;
    g.vibratoHz = 11.0f;
    g.vibratoDepth = 0.8f;
    g.lowpass = 700.0f;
    g.attack = 0.06f;
    g.release = 0.15f;
    Render(b, g);
    Tone rasp = MakeTone(Wave::Noise, 0, 0.6f, 2000.0f, 0.15f);
    rasp.lowpass = 900.0f;
    rasp.attack = 0.05f;
    rasp.seed = 64;
    Render(b, rasp);
    return b;
}
}  // namespace

// The functions above are local to this file, so a sound gets out only through a row here. A row
// holds a callable and building the list renders nothing. Cast and ArenaLoop take arguments, so
// they are wrapped in lambdas that fix them; the others are named directly.
std::vector<Track> Effects() {
    return {
        {"sounds/crystal_chime.wav", "", CrystalChime},
        {"sounds/jump.wav", "", Jump},
        {"sounds/hurt.wav", "", Hurt},
        {"sounds/splash_fall.wav", "", SplashFall},
        {"sounds/win_fanfare.wav", "", WinFanfare},
        {"sounds/lose.wav", "", Lose},
        {"sounds/revive.wav", "", Revive},
        {"sounds/footsteps.wav", "", Footsteps},
        {"sounds/button_click.wav", "", ButtonClick},
        {"sounds/poof.wav", "", Poof},
        {"sounds/explosion.wav", "", Explosion},
        {"sounds/growl.wav", "", Growl},
        {"sounds/heal.wav", "", Heal},
        {"sounds/spell_select.wav", "", SpellSelect},
        {"sounds/cast_basic.wav", "", [] { return Cast(Wave::Triangle, 600, 900, 5000, 0.35f, 41); }},
        {"sounds/cast_fire.wav", "", [] { return Cast(Wave::Saw, 200, 120, 3000, 0.5f, 42); }},
        {"sounds/cast_ice.wav", "", [] { return Cast(Wave::Sine, 1500, 2400, 9000, 0.45f, 43); }},
        {"sounds/cast_poison.wav", "", [] { return Cast(Wave::Square, 300, 180, 2000, 0.5f, 44); }},
        {"sounds/cast_thunder.wav", "", Thunder},
        {"sounds/fireball.wav", "", [] { return Cast(Wave::Saw, 150, 90, 2500, 0.6f, 45); }},
        {"sounds/door_slide.wav", "", DoorSlide},
        {"sounds/stomp.wav", "", Stomp},
        {"sounds/shrink.wav", "", Shrink},
        {"sounds/platform_drop.wav", "", PlatformDrop},
        {"sounds/trap_blade.wav", "", TrapBlade},
        {"sounds/shop_buy.wav", "", ShopBuy},
        {"sounds/outfit_select.wav", "", OutfitSelect},
        {"sounds/shop_failed.wav", "", ShopFailed},
        {"sounds/level_load.wav", "", LevelLoad},
        {"sounds/boat_wake.wav", "", BoatWake},
        {"sounds/cannon_fire.wav", "", CannonFire},
        {"sounds/spit.wav", "", Spit},
        {"sounds/club_swing.wav", "", ClubSwing},
        {"sounds/switch_press.wav", "", SwitchPress},
        {"sounds/crab_growl.wav", "", CrabGrowl},
        {"sounds/fire_wall.wav", "", FireWall},
        {"sounds/arena_lava.wav", "", [] { return ArenaLoop(true); }},
        {"sounds/arena_wind.wav", "", [] { return ArenaLoop(false); }},
    };
}

}  // namespace soundgen
