/*
 * Renders a piece of music into one looping buffer. RenderPiece walks the sections bar by bar,
 * laying down pad, bass, arpeggio and drums, then goes over the same section again in two-bar
 * phrases for the lead. Notes stay scale degrees until Pitch turns them into semitones, and steps
 * become seconds through Clock. A bar counter running through the whole piece places each section
 * after the last, and random seeds are derived from the caller's seed.
 */
#include "arrangement.h"

#include <cctype>

namespace soundgen {

int Pitch(const Mode& mode, int degree) {
    // Rounds down, also below zero, so the index into the steps stays in 0..6. Degree -3 gives
    // octave -1 and step 4, the fifth below the tonic; plain division would give octave 0 and
    // index -3.
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    return mode.tonic + 12 * octave + mode.steps[static_cast<size_t>(degree - 7 * octave)];
}

namespace {

struct Clock {
    float step;
    float swing;
    // Only odd steps are delayed, so `s` has to count from the start of a bar. With a step of 0.25
    // s and swing 0.25, step 1 comes at 0.3125 s.
    float At(float barStart, int s) const { return barStart + (s + (s % 2 ? swing : 0.0f)) * step; }
};

// Plays a line of characters ('0'..'9' scale steps above `root`, '.' rest,
// '-' hold) over one bar.
void PlayLine(Buffer& b, const Piece& p, const Clock& clock, const std::string& line, Voice v, float barStart,
              int root, int octaveDegrees, float gain, uint32_t seed) {
    for (size_t s = 0; s < line.size(); ++s) {
        if (!std::isdigit(static_cast<unsigned char>(line[s]))) continue;
        // Counts the holds after the digit: "0-0-4-0-" is four notes of two steps each. A hold
        // ends with the line, so no note is tied into the next bar.
        size_t len = 1;
        while (s + len < line.size() && line[s + len] == '-') ++len;
        const int degree = root + (line[s] - '0') + octaveDegrees;
        Play(b, v, clock.At(barStart, static_cast<int>(s)), len * clock.step, Note(Pitch(p.mode, degree)), gain,
             seed + static_cast<uint32_t>(s));
    }
}

// The lead's take on the motif in phrase `phrase` of a section: as written,
// answered, ornamented, then answered with a close on the next chord.
std::vector<int> Phrase(const Section& s, int phrase, int closeOn) {
    std::vector<int> m = s.motif;
    const int kind = phrase % 4;
    const int shift = kind % 2 ? s.answer : 0;
    // R and H are plain numbers in the same list and must not be shifted: H plus 1 would become R.
    for (int& d : m)
        if (d != R && d != H) d += shift;
    if (kind == 2) {
        // Long notes start from the note above.
        for (size_t i = 0; i + 1 < m.size(); ++i)
            if (m[i] != R && m[i] != H && m[i + 1] == H) {
                // The hold takes the written note before the first step is raised, so 7, H becomes
                // 8, 7.
                m[i + 1] = m[i];
                m[i] += 1;
                // Steps past the note just written; otherwise 7, H, H would be ornamented twice.
                ++i;
            }
    }
    if (kind == 3) {
        for (size_t i = m.size(); i-- > 0;)
            if (m[i] != R && m[i] != H) {
                const int away = m[i] - closeOn;  // to the nearest octave of the close
                // Rounds to whole octaves: a last note of 9 closing on 0 is 9 away, (9 + 3) / 7 =
                // 1, and becomes 7.
                m[i] = closeOn + 7 * (away >= 0 ? (away + 3) / 7 : -((3 - away) / 7));
                break;
            }
    }
    return m;
}

}  // namespace

Buffer RenderPiece(const Piece& p, uint32_t seed) {
    const float beat = 60.0f / p.bpm;
    const int stepsPerBar = p.beatsPerBar * p.stepsPerBeat;
    const float barLength = beat * p.beatsPerBar;
    const Clock clock{beat / p.stepsPerBeat, p.swing};
    int totalBars = 0;
    for (const Section& s : p.sections) totalBars += s.bars;
    Buffer b(barLength * totalBars, true);

    if (p.drone)
        for (int degree : {-7, -3}) Play(b, p.pad, 0.0f, b.Seconds(), Note(Pitch(p.mode, degree)), p.padGain * 0.8f, seed);

    int barIndex = 0;
    for (size_t si = 0; si < p.sections.size(); ++si) {
        const Section& s = p.sections[si];
        const float sectionStart = barIndex * barLength;
        for (int bar = 0; bar < s.bars; ++bar, ++barIndex) {
            // Counted within the section, so the chords start over with each section; the list
            // must not be empty.
            const int root = s.chords[static_cast<size_t>(bar) % s.chords.size()];
            const float barStart = barIndex * barLength;
            const uint32_t barSeed = seed + 131u * static_cast<uint32_t>(barIndex);
            if (s.pad)
                for (int k : {0, 2, 4}) Play(b, p.pad, barStart, barLength * 0.98f, Note(Pitch(p.mode, root + k - 7)), p.padGain, barSeed);
            if (s.bass) PlayLine(b, p, clock, p.bassLine, p.bass, barStart, root, -14, p.bassGain, barSeed);
            if (s.arp) PlayLine(b, p, clock, p.arpLine, p.arp, barStart, root, 0, p.arpGain, barSeed + 7);
            if (s.drums > 0.0f)
                for (size_t li = 0; li < p.groove.size(); ++li) {
                    const Lane& lane = p.groove[li];
                    // With drums at 0.4, a lane from 0.3 plays and one from 0.7 stays out.
                    if (s.drums < lane.from) continue;
                    for (int st = 0; st < stepsPerBar && st < static_cast<int>(lane.steps.size()); ++st) {
                        const char c = lane.steps[static_cast<size_t>(st)];
                        if (c != 'x' && c != 'o') continue;
                        Strike(b, lane.hit, clock.At(barStart, st), lane.gain * (c == 'x' ? 1.0f : 0.5f),
                               barSeed + 17u * static_cast<uint32_t>(li) + static_cast<uint32_t>(st));
                    }
                }
        }
        // The bar counter has already moved past this section, so skipping the lead leaves the
        // next section's place right.
        if (s.motif.empty()) continue;
        const int phraseSteps = 2 * stepsPerBar;
        // The last section looks ahead to the first, so its close leads back into the loop.
        const Section& next = p.sections[(si + 1) % p.sections.size()];
        // An odd last bar gets no lead. The close comes in every fourth phrase, so a section needs
        // 8 bars to reach it.
        for (int phrase = 0; phrase < s.bars / 2; ++phrase) {
            const std::vector<int> m = Phrase(s, phrase, next.chords.front());
            const float phraseStart = sectionStart + phrase * 2 * barLength;
            for (int i = 0; i < phraseSteps; ++i) {
                const int d = m[static_cast<size_t>(i) % m.size()];
                if (d == R || d == H) continue;
                int len = 1;
                while (i + len < phraseSteps && m[static_cast<size_t>(i + len) % m.size()] == H) ++len;
                // Split into bar and step so that swing starts afresh in each bar, even with an
                // odd number of steps: with 7 a bar, i = 7 is step 0 and not delayed.
                const float at = clock.At(phraseStart + (i / stepsPerBar) * barLength, i % stepsPerBar);
                const float length = len * clock.step * 0.95f;
                const uint32_t noteSeed = seed + 7919u * static_cast<uint32_t>(barIndex) + static_cast<uint32_t>(i);
                Play(b, p.lead, at, length, Note(Pitch(p.mode, d)), p.leadGain, noteSeed);
                if (s.harmony) Play(b, p.second, at, length, Note(Pitch(p.mode, d - 2)), p.leadGain * 0.55f, noteSeed + 1);
            }
        }
    }
    return b;
}

}  // namespace soundgen
