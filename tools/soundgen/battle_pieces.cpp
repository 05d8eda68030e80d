// The six battles' music: a piece of a minute or more each, looped for as
// long as the fight lasts. Chip voices over a driving kit, each battle in its
// own key and pulse, faster toward the last.
#include "arrangement.h"
#include "tracks.h"

namespace soundgen {
namespace {

// The kit every battle shares; the sections' drum level picks the lanes.
std::vector<Lane> Kit(const char* kick, const char* more) {
    return {{Hit::Kick, kick, 1.0f, 0.0f},
            {Hit::Kick, more, 0.8f, 0.7f},
            {Hit::Snare, "..x...x.", 1.0f, 0.3f},
            {Hit::Hat, "oxoxoxox", 1.0f, 0.2f},
            {Hit::Clap, "......x.", 1.0f, 0.9f}};
}

Piece Band(float bpm, Mode mode, Voice lead, const char* bass, const char* arp, std::vector<Lane> kit) {
    Piece p{bpm, 4, 2, mode, lead, Voice::Square, Voice::Square, Voice::WarmPad, Voice::Bass, bass, arp,
            std::move(kit)};
    p.leadGain = 0.2f;
    p.arpGain = 0.05f;
    p.padGain = 0.05f;
    p.bassGain = 0.2f;
    return p;
}

// Intro, the motif, its answer in harmony, a breather, both again.
std::vector<Section> Fight(const std::vector<int>& a, const std::vector<int>& b, const std::vector<int>& m1,
                           const std::vector<int>& m2, int answer, bool breather) {
    std::vector<Section> s = {{4, a, {}, 0, 0.4f, true, true, true},
                              {8, a, m1, answer, 0.8f, true, true, false},
                              {8, b, m2, -answer, 1.0f, true, true, true, true}};
    if (breather) s.push_back({4, {a[0], b[0]}, {}, 0, 0.3f, true, false, true});
    s.push_back({8, a, m1, answer + 1, 1.0f, true, true, true, true});
    s.push_back({8, b, m2, -answer, 1.0f, true, true, true});
    return s;
}

// D minor, driving: the first boss.
Piece FirstBoss() {
    Piece p = Band(140, {-7, kAeolian}, Voice::Saw, "00400704", "0.4.7.4.", Kit("x...x...", "...x..x."));
    p.sections = Fight({0, 5, 6, 4}, {3, 0, 5, 6},  // Dm Bb C Am / Gm Dm Bb C
                       {7, 7, 9, 7, 10, H, 9, 7, 6, 7, 5, H, 6, H, 4, H},
                       {7, 7, 9, 10, 11, H, 10, 9, 8, H, 6, H, 4, H, R, R}, 2, true);
    return p;
}

// E minor, marching: the minions' first wave.
Piece MarchingWave() {
    Piece p = Band(132, {-5, kAeolian}, Voice::Square, "0-0-4-0-", "04740474",
                   {{Hit::Kick, "x...x...", 1.0f, 0.0f},
                    {Hit::Snare, "..x..xox", 1.0f, 0.3f},
                    {Hit::Hat, "x.x.x.x.", 1.0f, 0.2f},
                    {Hit::Clap, "......x.", 1.0f, 0.9f}});
    p.sections = Fight({0, 5, 3, 6}, {5, 6, 0, 0},  // Em C Am D / C D Em Em
                       {7, H, 9, 7, 11, H, 10, 9, 7, H, 6, 7, 9, H, R, R},
                       {7, 9, 10, 11, 12, H, 11, 10, 9, H, 8, H, 7, H, R, R}, 2, false);
    return p;
}

// G minor, heavy: the second boss, with the raised seventh.
Piece HeavyBoss() {
    Piece p = Band(146, {-2, kHarmonicMinor}, Voice::Saw, "0.0.4.07", "0.2.4.2.", Kit("x..x....", "....x.x."));
    p.second = Voice::Saw;
    p.sections = Fight({0, 3, 4, 0}, {5, 3, 4, 4},  // Gm Cm D Gm / Eb Cm D D
                       {4, H, 7, H, 6, 5, 4, 2, 3, H, 4, 5, 6, H, H, R},
                       {11, H, 10, 9, 8, H, 9, H, 7, H, 6, H, 7, H, R, R}, 1, true);
    return p;
}

// A minor, skipping with a swing: the second wave.
Piece SkippingWave() {
    Piece p = Band(138, {-12, kAeolian}, Voice::Square, "0.40.47.", "07470747", Kit("x...x...", "..x...x."));
    p.swing = 0.25f;
    p.sections = Fight({0, 5, 6, 4}, {3, 0, 4, 4},  // Am F G Em / Dm Am Em Em
                       {7, 9, 11, H, 10, 9, 7, H, 8, 9, 10, H, 11, H, R, R},
                       {14, H, 13, 11, 12, H, 11, 9, 10, H, 11, H, 7, H, R, R}, 2, false);
    return p;
}

// C minor, storming: the third boss.
Piece StormBoss() {
    Piece p = Band(152, {-9, kHarmonicMinor}, Voice::Saw, "00070040", "0.4.7.4.", Kit("x...x...", "...x.xx."));
    p.sections = Fight({0, 5, 3, 4}, {5, 3, 4, 4},  // Cm Ab Fm G / Ab Fm G G
                       {7, 7, 9, 7, 11, H, 10, 9, 7, H, 6, 7, 9, 10, 11, H},
                       {14, H, 13, 11, 12, H, 11, 9, 11, H, 10, H, 7, H, R, R}, 2, true);
    return p;
}

// B minor, the final battle: fastest, the lead doubled all through.
Piece FinalWave() {
    Piece p = Band(160, {-10, kAeolian}, Voice::Saw, "00400470", "04740474", Kit("x...x...", "..xx..x."));
    p.sections = Fight({0, 5, 2, 6}, {3, 0, 4, 6},  // Bm G D A / Em Bm F#m A
                       {7, 9, 11, 9, 14, H, 13, 11, 12, H, 11, 9, 10, H, 7, H},
                       {14, H, 16, 14, 13, H, 11, 10, 11, H, 9, H, 7, H, R, R}, 2, true);
    for (Section& s : p.sections) s.harmony = !s.motif.empty();
    p.sections.push_back({4, {0, 6}, {}, 0, 0.6f, true, true, true});
    return p;
}

}  // namespace

std::vector<Track> BattleMusic() {
    return {
        {"music/battle_1.ogg", "Battle 1: First Boss", [] { return RenderPiece(FirstBoss(), 501); }},
        {"music/battle_2.ogg", "Battle 2: Marching Wave", [] { return RenderPiece(MarchingWave(), 502); }},
        {"music/battle_3.ogg", "Battle 3: Heavy Boss", [] { return RenderPiece(HeavyBoss(), 503); }},
        {"music/battle_4.ogg", "Battle 4: Skipping Wave", [] { return RenderPiece(SkippingWave(), 504); }},
        {"music/battle_5.ogg", "Battle 5: Storm Boss", [] { return RenderPiece(StormBoss(), 505); }},
        {"music/battle_6.ogg", "Battle 6: Final Wave", [] { return RenderPiece(FinalWave(), 506); }},
    };
}

}  // namespace soundgen
