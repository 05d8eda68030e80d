// A tiny offline synthesiser for the game's clips: oscillators, noise,
// envelopes and a one-pole filter, mixed into a mono 22050 Hz float buffer
// (writers.h turns it into a file). Everything is deterministic (seeded
// noise), so regenerating gives the same files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int kRate = 22050;
constexpr float kTau = 6.28318530718f;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// Deterministic white noise in [-1, 1].
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    float Next();

private:
    uint32_t state_;
};

struct Buffer {
    std::vector<float> s;
    bool wrap = false;  // music loops: tails wrap round to the start
    explicit Buffer(float seconds, bool wrapAround = false)
        : s(static_cast<size_t>(seconds * kRate + 0.5f), 0.0f), wrap(wrapAround) {}
    float Seconds() const { return static_cast<float>(s.size()) / kRate; }
    void Add(size_t i, float v);
};

// One voice: a tone whose pitch glides from f0 to f1 over its length, with an
// attack/decay envelope (decay is exponential: amplitude halves every
// `halfLife` seconds after the attack; 0 holds it), optional vibrato and a
// low-pass (cutoff in Hz, 0 for none).
struct Tone {
    Wave wave = Wave::Sine;
    float start = 0.0f, length = 0.2f;
    float f0 = 440.0f, f1 = 0.0f;  // f1 0: no glide
    float gain = 0.5f;
    float attack = 0.005f, halfLife = 0.0f, release = 0.02f;
    float vibratoHz = 0.0f, vibratoDepth = 0.0f;  // depth in semitones
    float lowpass = 0.0f;
    float duty = 0.5f;  // square waves
    uint32_t seed = 7;
};

void Render(Buffer& b, const Tone& t);
// Frequency of a note, in semitones from A4 (440 Hz).
float Note(int semitonesFromA4);
// Scales the buffer so its peak is `peak`, after a gentle soft clip.
void Normalise(Buffer& b, float peak = 0.85f);
// Music: brings the buffer to the loudness `rms`, then a limiter that sees
// each peak coming (2 ms) and lets go over 60 ms holds every sample within
// `ceiling`. Pieces mastered alike play at the same loudness, whatever
// their mix of drums and held notes.
void Master(Buffer& b, float rms, float ceiling);

}  // namespace soundgen
