/*
 * Builds instruments and drums out of the synth's tones and a plucked-string model. Play and
 * Strike each pick a recipe and layer several tones at the same start time, all added into the
 * caller's buffer by Render or Pluck. Nothing is kept between calls: a sound depends only on its
 * arguments, and the seed matters just to recipes that use noise or a string.
 */
#include "voices.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace soundgen {

// Fields not passed keep Tone's defaults: a 5 ms attack, no decay, a 20 ms release, no filter and
// seed 7. Recipes override what they need before calling Render.
Tone MakeTone(Wave w, float start, float length, float f0, float gain) {
    Tone t;
    t.wave = w;
    t.start = start;
    t.length = length;
    t.f0 = f0;
    t.gain = gain;
    return t;
}

// Fills a short ring with filtered noise, then reads it round and round, writing each sample back
// slightly averaged, delayed and damped. The time for one trip round the loop sets the pitch.
void Pluck(Buffer& b, float at, float freq, float gain, float seconds, float brightness, uint32_t seed) {
    // Loop delay = P samples + half a sample (the averaging filter) + d (the all-pass).
    const float total = kRate / freq;
    // At 440 Hz total is 50.11 samples: the ring takes 49, the averaging 0.5, and the all-pass the
    // remaining 0.61, which a whole-sample ring could not give.
    int period = static_cast<int>(std::floor(total - 0.5f));
    float d = total - 0.5f - period;
    // A very small d would push c close to 1, where the all-pass rings by itself. Borrowing a
    // sample from the ring moves d to between 1 and 1.1 at the same total delay.
    if (d < 0.1f && period > 2) {
        --period;
        d += 1.0f;
    }
    period = std::max(period, 2);
    const float c = (1.0f - d) / (1.0f + d);
    std::vector<float> ring(static_cast<size_t>(period));
    Noise noise(seed);
    float low = 0.0f;
    // Brightness 0 gives 0.15, a dull burst; 1 gives 1, which leaves the noise unfiltered.
    const float colour = 0.15f + 0.85f * std::clamp(brightness, 0.0f, 1.0f);
    for (float& v : ring) {
        low += colour * (noise.Next() - low);
        v = low;
    }
    // The loop gain that brings the string to a thousandth of its level after `seconds`. At 440 Hz
    // for one second there are 440 trips, so each keeps about 0.984.
    const float damp = std::pow(0.001f, total / (seconds * kRate));
    const size_t first = static_cast<size_t>(at * kRate);
    const size_t count = static_cast<size_t>(seconds * kRate);
    const size_t fade = kRate / 100, onset = kRate / 600;  // a 1.7 ms onset keeps the pluck from clicking
    float lastX = 0.0f, apIn = 0.0f, apOut = 0.0f;
    size_t idx = 0;
    for (size_t n = 0; n < count; ++n) {
        const float x = ring[idx];
        // Averaging neighbours costs high harmonics more than low ones on each trip, so the tone
        // mellows as it rings.
        const float avg = 0.5f * (x + lastX);
        lastX = x;
        // Needs the previous input and output, so apIn is updated only after this line.
        apOut = c * avg + apIn - c * apOut;
        apIn = avg;
        // Overwrites the slot just read; it is heard again one ring length later.
        ring[idx] = damp * apOut;
        idx = (idx + 1) % ring.size();
        // Fades the last 220 samples, 10 ms, to nothing. Written as n + fade because count - fade
        // would wrap round for a note shorter than the fade.
        float env = n + fade > count ? static_cast<float>(count - n) / fade : 1.0f;
        if (n < onset) env *= static_cast<float>(n) / onset;
        // Gain and envelope touch only the output; inside the ring they would compound on every
        // trip.
        b.Add(first + n, x * gain * env);
    }
}

namespace {

// One sine layer of a struck sound. A halfLife of 0 holds it at full level until the release.
void Partial(Buffer& b, float at, float length, float f, float gain, float halfLife, float attack = 0.003f) {
    Tone t = MakeTone(Wave::Sine, at, length, f, gain);
    t.attack = attack;
    t.halfLife = halfLife;
    t.release = 0.2f;
    Render(b, t);
}

}  // namespace

void Play(Buffer& b, Voice v, float at, float length, float f, float g, uint32_t seed) {
    switch (v) {
        case Voice::Bell: {
            // A struck bell ignores an early note end: a 0.25 s note still rings for 1.6 s.
            const float ring = std::max(length, 1.6f);
            Partial(b, at, ring, f, g, 0.55f);
            Partial(b, at, ring, f * 2.0f, g * 0.3f, 0.3f);
            // Ratios that are not whole numbers make the ring metallic, and the higher the partial
            // the sooner it dies.
            Partial(b, at, ring * 0.6f, f * 2.76f, g * 0.22f, 0.16f);
            Partial(b, at, ring * 0.4f, f * 5.4f, g * 0.09f, 0.06f);
            break;
        }
        case Voice::Celesta:
            Partial(b, at, std::max(length, 0.7f), f, g, 0.22f);
            Partial(b, at, 0.3f, f * 4.0f, g * 0.12f, 0.04f);
            break;
        case Voice::Glass: {
            const float ring = std::max(length, 2.0f);
            Partial(b, at, ring, f, g, 0.9f, 0.03f);
            Partial(b, at, ring, f * 3.01f, g * 0.12f, 0.35f, 0.02f);
            Partial(b, at, ring * 0.5f, f * 4.98f, g * 0.05f, 0.15f, 0.02f);
            break;
        }
        case Voice::Pluck:
            Pluck(b, at, f, g * 0.8f, std::max(length * 1.5f, 0.8f), 0.45f, seed);
            break;
        case Voice::Flute: {
            Tone t = MakeTone(Wave::Sine, at, length, f, g);
            t.attack = 0.06f;
            t.release = 0.08f;
            // At 5 Hz a 0.4 s note holds just two cycles, so shorter notes stay steady.
            t.vibratoHz = length > 0.4f ? 5.0f : 0.0f;
            t.vibratoDepth = 0.12f;
            Render(b, t);
            // Copied from t, so pitch, envelope and vibrato match and the two layers sound as one.
            Tone body = t;
            body.wave = Wave::Triangle;
            body.gain = g * 0.3f;
            body.lowpass = 2200.0f;
            Render(b, body);
            // For noise the frequency is how often a new value is drawn: at 7000 Hz, about every
            // third sample. This puff covers only the start of the note.
            Tone breath = MakeTone(Wave::Noise, at, std::min(length, 0.15f), 7000.0f, g * 0.12f);
            breath.attack = 0.02f;
            breath.halfLife = 0.05f;
            breath.lowpass = 3500.0f;
            breath.seed = seed;
            Render(b, breath);
            break;
        }
        case Voice::Reed: {
            Tone t = MakeTone(Wave::Saw, at, length, f, g * 0.8f);
            t.attack = 0.07f;
            t.release = 0.1f;
            t.lowpass = 1400.0f;
            t.vibratoHz = 5.5f;
            t.vibratoDepth = length > 0.3f ? 0.25f : 0.05f;
            Render(b, t);
            // With no halfLife set, this hiss lasts as long as the note, unlike the flute's
            // breath.
            Tone air = MakeTone(Wave::Noise, at, length, 5000.0f, g * 0.07f);
            air.attack = 0.05f;
            air.lowpass = 2500.0f;
            air.seed = seed;
            Render(b, air);
            break;
        }
        case Voice::Whistle: {
            Tone t = MakeTone(Wave::Sine, at, length, f, g);
            t.attack = 0.02f;
            t.release = 0.05f;
            t.vibratoHz = length > 0.3f ? 6.0f : 0.0f;
            t.vibratoDepth = 0.1f;
            Render(b, t);
            Partial(b, at, length, f * 2.0f, g * 0.08f, 0.0f, 0.02f);
            break;
        }
        case Voice::Marimba:
            // The lengths are fixed, so the note's own length has no effect here.
            Partial(b, at, 0.6f, f, g, 0.12f);
            Partial(b, at, 0.15f, f * 4.0f, g * 0.2f, 0.02f);
            Partial(b, at, 0.1f, f * 9.9f, g * 0.05f, 0.01f);
            break;
        case Voice::Accordion:
            // At 440 Hz the pair sounds at 438.7 and 441.3 Hz and beats about 2.6 times a second.
            for (float detune : {0.997f, 1.003f}) {
                Tone t = MakeTone(Wave::Square, at, length, f * detune, g * 0.45f);
                t.duty = 0.4f;
                t.attack = 0.04f;
                t.release = 0.08f;
                t.lowpass = 1700.0f;
                Render(b, t);
            }
            break;
        case Voice::Square:
        case Voice::Saw:
        case Voice::Triangle: {
            const Wave w = v == Voice::Square ? Wave::Square : v == Voice::Saw ? Wave::Saw : Wave::Triangle;
            // Stopping at nine tenths leaves a gap between notes: a 0.5 s note holds 0.45 s and
            // its release ends at 0.49 s.
            Tone t = MakeTone(w, at, length * 0.9f, f, g);
            t.duty = 0.25f;
            t.lowpass = 3000.0f;
            t.vibratoHz = length > 0.5f ? 5.0f : 0.0f;
            t.vibratoDepth = 0.12f;
            t.release = 0.04f;
            Render(b, t);
            break;
        }
        case Voice::WarmPad: {
            Tone t = MakeTone(Wave::Saw, at, length, f, g);
            t.attack = 0.3f;
            t.release = 0.3f;
            t.lowpass = 850.0f;
            t.vibratoHz = 0.3f;
            t.vibratoDepth = 0.05f;
            Render(b, t);
            break;
        }
        case Voice::AirPad: {
            Tone t = MakeTone(Wave::Sine, at, length, f, g);
            // Capped so that short chords still reach full level: a 1 s chord rises over 0.4 s,
            // one of 2 s or more over 0.8 s.
            t.attack = std::min(0.8f, length * 0.4f);
            t.release = 0.6f;
            t.vibratoHz = 0.25f;
            t.vibratoDepth = 0.08f;
            Render(b, t);
            Tone hollow = t;
            hollow.wave = Wave::Triangle;
            hollow.f0 = f * 2.0f;
            hollow.gain = g * 0.25f;
            hollow.lowpass = 1500.0f;
            Render(b, hollow);
            break;
        }
        case Voice::Bass: {
            Tone t = MakeTone(Wave::Triangle, at, length * 0.9f, f, g);
            t.release = 0.05f;
            Render(b, t);
            break;
        }
        case Voice::PluckBass:
            Pluck(b, at, f, g * 1.6f, std::max(length * 2.0f, 0.6f), 0.3f, seed);
            break;
    }
}

void Strike(Buffer& b, Hit h, float at, float g, uint32_t seed) {
    // Both helpers take the start time from the enclosing call, so layers of one hit begin
    // together.
    auto noise = [&](float len, float rate, float gain, float halfLife, float lowpass, uint32_t s) {
        Tone t = MakeTone(Wave::Noise, at, len, rate, gain);
        t.halfLife = halfLife;
        t.lowpass = lowpass;
        t.release = 0.01f;
        t.seed = s;
        Render(b, t);
    };
    // A falling sine gives a drum its thump: the kick slides from 150 to 45 Hz while halving every
    // 50 ms.
    auto drop = [&](float len, float f0, float f1, float gain, float halfLife) {
        Tone t = MakeTone(Wave::Sine, at, len, f0, gain);
        t.f1 = f1;
        t.halfLife = halfLife;
        Render(b, t);
    };
    switch (h) {
        case Hit::Kick: drop(0.2f, 150.0f, 45.0f, g * 0.7f, 0.05f); break;
        case Hit::SoftKick: drop(0.25f, 100.0f, 50.0f, g * 0.55f, 0.06f); break;
        case Hit::Snare: noise(0.16f, 5000.0f, g * 0.3f, 0.04f, 3800.0f, seed); break;
        case Hit::Brush: {
            Tone t = MakeTone(Wave::Noise, at, 0.12f, 8000.0f, g * 0.14f);
            t.attack = 0.02f;
            t.halfLife = 0.05f;
            t.lowpass = 5000.0f;
            t.seed = seed;
            Render(b, t);
            break;
        }
        // The zeros mean no decay and no filter: a flat burst, cut off by the 10 ms release.
        case Hit::Hat: noise(0.03f, 9000.0f, g * 0.1f, 0.0f, 0.0f, seed); break;
        case Hit::Shaker: {
            Tone t = MakeTone(Wave::Noise, at, 0.05f, 10000.0f, g * 0.08f);
            t.attack = 0.012f;
            t.halfLife = 0.02f;
            t.seed = seed;
            Render(b, t);
            break;
        }
        case Hit::Jingle:
            // A handful of little bells shaken together.
            for (int i = 0; i < 4; ++i) {
                Tone t = MakeTone(Wave::Noise, at + i * 0.011f, 0.06f, 11000.0f, g * 0.05f);
                t.halfLife = 0.025f;
                t.seed = seed + i;
                Render(b, t);
                // The four pitches are 3900, 4330, 4760 and 5190 Hz, each starting with its own
                // noise burst.
                Partial(b, at + i * 0.011f, 0.08f, 3900.0f + 430.0f * i, g * 0.025f, 0.03f);
            }
            break;
        case Hit::Dum:
            drop(0.35f, 130.0f, 78.0f, g * 0.75f, 0.11f);
            noise(0.05f, 900.0f, g * 0.2f, 0.02f, 500.0f, seed);
            break;
        case Hit::Tek:
            noise(0.04f, 8000.0f, g * 0.25f, 0.012f, 6000.0f, seed);
            Partial(b, at, 0.04f, 1250.0f, g * 0.18f, 0.01f);
            break;
        case Hit::Ka:
            noise(0.03f, 7000.0f, g * 0.15f, 0.01f, 4500.0f, seed);
            Partial(b, at, 0.03f, 1050.0f, g * 0.1f, 0.008f);
            break;
        case Hit::Riq:
            noise(0.1f, 11000.0f, g * 0.09f, 0.04f, 0.0f, seed);
            Partial(b, at, 0.08f, 5200.0f, g * 0.03f, 0.03f);
            break;
        case Hit::Frame:
            drop(0.45f, 95.0f, 62.0f, g * 0.6f, 0.16f);
            noise(0.1f, 1500.0f, g * 0.12f, 0.04f, 350.0f, seed);
            break;
        case Hit::Clap:
            for (int i = 0; i < 3; ++i) {  // three hands a moment apart
                Tone t = MakeTone(Wave::Noise, at + i * 0.009f, 0.05f, 3200.0f, g * 0.16f);
                t.halfLife = 0.015f;
                t.lowpass = 2600.0f;
                // A seed per burst gives each its own noise; a shared one would repeat the same
                // samples 9 ms apart.
                t.seed = seed + i;
                Render(b, t);
            }
            break;
    }
}

}  // namespace soundgen
