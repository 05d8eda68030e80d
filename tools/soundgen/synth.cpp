/*
 * Turns tone descriptions into samples and levels the finished mix. Render adds one Tone at a time
 * into a Buffer through Buffer::Add, so voices overlap and their sum may pass 1 on the way.
 * Normalise or Master then rescales the whole buffer in place, which is why either belongs after
 * the last Render.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace soundgen {

float Noise::Next() {
    // xorshift32: cheap, and the same on every machine.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

void Buffer::Add(size_t i, float v) {
    // In a loop of 100 samples index 105 lands on 5; without wrap it is dropped.
    if (wrap) {
        s[i % s.size()] += v;
    } else if (i < s.size()) {
        s[i] += v;
    }
}

float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f); }

void Render(Buffer& b, const Tone& t) {
    Noise noise(t.seed);
    const size_t first = static_cast<size_t>(t.start * kRate);
    const size_t count = static_cast<size_t>((t.length + t.release) * kRate);
    float phase = 0.0f, low = 0.0f, held = 0.0f;
    // One-pole coefficient: a 3000 Hz cutoff gives about 0.57, and 1 lets the input through
    // unchanged.
    const float alpha = t.lowpass > 0.0f ? 1.0f - std::exp(-kTau * t.lowpass / kRate) : 1.0f;
    for (size_t n = 0; n < count; ++n) {
        const float time = static_cast<float>(n) / kRate;
        const float along = std::min(time / t.length, 1.0f);
        // The glide is even in semitones: 150 to 45 Hz passes 82 Hz halfway. Through the release
        // the pitch stays at f1, because along stops at 1.
        float f = t.f1 > 0.0f ? t.f0 * std::pow(t.f1 / t.f0, along) : t.f0;
        if (t.vibratoHz > 0.0f) f *= std::pow(2.0f, t.vibratoDepth * std::sin(kTau * t.vibratoHz * time) / 12.0f);
        // Summing the phase, rather than using f * time, keeps the wave continuous while glide and
        // vibrato change f.
        phase += f / kRate;
        phase -= std::floor(phase);
        float v = 0.0f;
        switch (t.wave) {
            case Wave::Sine: v = std::sin(kTau * phase); break;
            case Wave::Square: v = phase < t.duty ? 0.7f : -0.7f; break;
            case Wave::Saw: v = 2.0f * phase - 1.0f; break;
            case Wave::Triangle: v = 4.0f * std::fabs(phase - 0.5f) - 1.0f; break;
            case Wave::Noise:
                // Pitched noise: a new value each cycle of f gives it a colour.
                if (phase < f / kRate || n == 0) held = noise.Next();
                v = held;
                break;
        }
        low += alpha * (v - low);
        v = low;
        float env = 1.0f;
        if (time < t.attack) env = time / t.attack;
        else if (t.halfLife > 0.0f) env = std::exp2(-(time - t.attack) / t.halfLife);
        // The release scales whatever level the attack or decay has reached; the floor avoids
        // dividing by zero.
        if (time > t.length) env *= std::max(0.0f, 1.0f - (time - t.length) / std::max(t.release, 1e-4f));
        b.Add(first + n, v * env * t.gain);
    }
}

void Normalise(Buffer& b, float peak) {
    float top = 0.0f;
    for (float& v : b.s) {
        // tanh bends loud sums and leaves quiet ones nearly alone: 0.5 becomes 0.46, 2 becomes
        // 0.96.
        v = std::tanh(v);
        top = std::max(top, std::fabs(v));
    }
    if (top <= 0.0f) return;
    for (float& v : b.s) v *= peak / top;
}

void Master(Buffer& b, float rms, float ceiling) {
    const size_t n = b.s.size();
    double sum = 0.0;
    for (float v : b.s) sum += double(v) * v;
    // Silence has no level to scale, and an empty buffer would underflow n - 1 below.
    if (n == 0 || sum <= 0.0) return;
    const float gain = rms / static_cast<float>(std::sqrt(sum / n));
    for (float& v : b.s) v *= gain;

    // The gain each sample allows, the least over the 2 ms either side.
    const size_t hold = kRate / 500;
    std::vector<float> g(n);
    std::deque<size_t> window;  // indices of rising allowances: the front is the least
    auto allows = [&](size_t i) { return std::min(1.0f, ceiling / std::max(std::fabs(b.s[i]), 1e-9f)); };
    // Runs 44 samples past the end, since g[at] needs the window from at - 44 to at + 44. Dropping
    // larger allowances from the back keeps the least at the front.
    for (size_t i = 0; i < n + hold; ++i) {
        if (i < n) {
            while (!window.empty() && allows(window.back()) >= allows(i)) window.pop_back();
            window.push_back(i);
        }
        if (i < hold) continue;
        const size_t at = i - hold;
        while (window.front() + 2 * hold < i) window.pop_front();
        g[at] = allows(window.front());
    }
    // Smooth: lean in before a peak, let go slowly after it. Both passes only
    // lower the gain, so no sample passes the ceiling.
    const float attack = 1.0f - std::exp(-1.0f / (0.002f * kRate));
    const float release = 1.0f - std::exp(-1.0f / (0.06f * kRate));
    // Backwards, so the gain falls ahead of a peak: just before a gain of 0.5 it may be at most
    // 0.511.
    for (size_t i = n - 1; i-- > 0;) g[i] = std::min(g[i], g[i + 1] + (1.0f - g[i + 1]) * attack);
    for (size_t i = 1; i < n; ++i) g[i] = std::min(g[i], g[i - 1] + (1.0f - g[i - 1]) * release);
    for (size_t i = 0; i < n; ++i) b.s[i] *= g[i];
}

}  // namespace soundgen
