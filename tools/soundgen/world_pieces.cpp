// The soundtracks of the Snow, Desert and Flat worlds: two pieces each, a
// minute or more, each with its own tempo, mode and band.
#include "arrangement.h"
#include "tracks.h"

namespace soundgen {
namespace {

// Snow, a brisk walk over frozen ground: D dorian, celesta over bells,
// brushes and sleigh bells.
Piece FrostTrail() {
    const std::vector<int> a = {0, -1, 2, 3};  // Dm C F G
    const std::vector<int> b = {2, -1, 3, 0};  // F C G Dm
    const std::vector<int> m1 = {7, H, 9, 11, 9, H, 7, 6, 4, H, H, 6, 7, H, R, R};
    const std::vector<int> m2 = {11, H, 10, 9, 7, H, 9, H, 6, H, 4, 6, 7, H, H, R};
    Piece p{112, 4, 2, {-7, kDorian}, Voice::Celesta, Voice::Bell, Voice::Glass, Voice::AirPad, Voice::Bass,
            "0---4-2-", "0.4.7.4.",
            {{Hit::SoftKick, "x...x...", 1.0f, 0.3f},
             {Hit::Brush, "..x...x.", 1.0f, 0.3f},
             {Hit::Jingle, ".o.o.o.o", 1.0f, 0.5f},
             {Hit::Shaker, "oooooooo", 1.0f, 0.8f}}};
    p.swing = 0.12f;
    p.leadGain = 0.2f;
    p.arpGain = 0.05f;
    p.bassGain = 0.15f;
    p.sections = {{4, a, {}, 0, 0.3f, true, true, true},
                  {8, a, m1, 2, 0.6f, true, true, true},
                  {8, b, m2, -1, 0.9f, true, true, true, true},
                  {4, {0, 2}, {}, 0, 0.0f, true, false, true},
                  {8, a, m1, 3, 0.9f, true, true, true, true}};
    return p;
}

// Snow at night under the lights: F lydian, slow glass bells over a drone,
// hardly a beat.
Piece AuroraDrift() {
    const std::vector<int> a = {0, 1, 0, 1};    // F G F G: the lydian lift
    const std::vector<int> b = {5, 1, -1, 0};   // Dm G Em F
    const std::vector<int> m1 = {11, H, H, 9, 8, H, 7, H, 8, H, H, H, R, R, R, R};
    const std::vector<int> m2 = {7, H, 8, 9, 11, H, 12, H, 11, H, 9, H, 8, H, H, R};
    Piece p{76, 4, 2, {-4, kLydian}, Voice::Glass, Voice::Celesta, Voice::Celesta, Voice::AirPad, Voice::Bass,
            "0-------", "0.4.7.4.",
            {{Hit::Jingle, "....o...", 1.0f, 0.3f},
             {Hit::SoftKick, "x.......", 0.8f, 0.6f},
             {Hit::Brush, "......o.", 1.0f, 0.6f}}};
    p.drone = true;
    p.leadGain = 0.24f;
    p.arpGain = 0.06f;
    p.padGain = 0.07f;
    p.bassGain = 0.18f;
    p.sections = {{4, a, {}, 0, 0.0f, true, true, true},
                  {8, a, m1, 1, 0.3f, true, true, true},
                  {6, b, m2, 2, 0.7f, true, true, true, true},
                  {4, a, {}, 0, 0.3f, true, false, true}};
    return p;
}

// Desert, running the dune crests: D hijaz, an oud lead and a reed, hand
// drums in the maqsum rhythm.
Piece DuneRun() {
    const std::vector<int> a = {0, 1, 0, -1};  // D Eb D Cm
    const std::vector<int> b = {3, -1, 1, 0};  // Gm Cm Eb D
    const std::vector<int> m1 = {7, 8, 9, H, 10, 11, 10, 9, 8, H, 9, 8, 7, H, H, R};
    const std::vector<int> m2 = {11, H, 12, 11, 10, H, 9, 10, 11, 10, 9, 8, 9, H, H, R};
    Piece p{138, 4, 2, {-7, kPhrygianDominant}, Voice::Pluck, Voice::Reed, Voice::Pluck, Voice::WarmPad,
            Voice::PluckBass, "0..0.40.", "0.2.4.2.",
            {{Hit::Dum, "x...x...", 0.45f, 0.2f},
             {Hit::Tek, ".x.x..x.", 1.0f, 0.2f},
             {Hit::Riq, "o.o.o.o.", 1.0f, 0.5f},
             {Hit::Ka, "..o..o.o", 1.0f, 0.8f}}};
    p.drone = true;
    p.leadGain = 0.7f;
    p.arpGain = 0.35f;
    p.padGain = 0.1f;
    p.bassGain = 0.45f;
    p.sections = {{4, a, {}, 0, 0.5f, false, true, true},
                  {8, a, m1, 1, 0.8f, false, true, false},
                  {8, b, m2, -2, 1.0f, false, true, true, true},
                  {4, {0}, {}, 0, 0.5f, false, true, false},
                  {8, a, m1, 2, 1.0f, false, true, true, true},
                  {8, b, m2, -1, 1.0f, false, true, true}};
    return p;
}

// Desert heat haze: E phrygian, slow, a breathy reed over a drone and a
// frame drum.
Piece Mirage() {
    const std::vector<int> a = {0, 1, 0, -1};   // Em F Em Dm
    const std::vector<int> b = {-2, 1, -1, 0};  // C F Dm Em
    const std::vector<int> m1 = {4, H, H, 5, 4, H, 2, 1, 0, H, H, H, R, R, 1, 2};
    const std::vector<int> m2 = {7, H, 6, 5, 4, H, 5, H, 3, H, 2, H, 1, H, H, R};
    Piece p{84, 4, 2, {-5, kPhrygian}, Voice::Reed, Voice::Pluck, Voice::Pluck, Voice::WarmPad, Voice::PluckBass,
            "0-------", "0...4.7.",
            {{Hit::Frame, "x.....o.", 1.0f, 0.2f},
             {Hit::Ka, "...o...o", 1.0f, 0.5f},
             {Hit::Riq, "..o...o.", 1.0f, 0.6f}}};
    p.drone = true;
    p.leadGain = 0.3f;
    p.arpGain = 0.4f;
    p.padGain = 0.1f;
    p.bassGain = 0.5f;
    p.sections = {{4, a, {}, 0, 0.0f, false, true, true},
                  {8, a, m1, 2, 0.4f, false, true, true},
                  {8, b, m2, 1, 0.7f, false, true, true, true},
                  {4, a, {}, 0, 0.2f, false, true, true}};
    return p;
}

// Flat, down the road past the windmills: G major in a lilting six-eight,
// a flute and a tin whistle, guitar and accordion.
Piece WindmillRoad() {
    const std::vector<int> a = {0, 3, 4, 0};  // G C D G
    const std::vector<int> b = {5, 3, 4, 4};  // Em C D D
    const std::vector<int> c = {3, 0, 1, 4};  // C G Am D
    const std::vector<int> m1 = {7, H, 6, 7, 8, 9, 11, H, 9, 7, H, R};
    const std::vector<int> m2 = {9, H, 8, 9, 11, 12, 11, H, 9, 8, H, H};
    Piece p{72, 2, 3, {-2, kIonian}, Voice::Flute, Voice::Whistle, Voice::Pluck, Voice::Accordion, Voice::Bass,
            "0--4--", "024742",
            {{Hit::Kick, "x.....", 1.2f, 0.3f},
             {Hit::Snare, "...o..", 1.5f, 0.4f},
             {Hit::Shaker, "oxooxo", 1.5f, 0.6f}}};
    p.leadGain = 0.24f;
    p.arpGain = 0.12f;
    p.padGain = 0.07f;
    p.bassGain = 0.2f;
    p.sections = {{4, a, {}, 0, 0.3f, true, true, true},
                  {8, a, m1, 1, 0.7f, true, true, true},
                  {8, b, m2, -1, 0.8f, true, true, true, true},
                  {8, c, m1, 2, 1.0f, true, true, true, true},
                  {8, a, m1, 1, 0.7f, true, true, true},
                  {4, a, {}, 0, 0.3f, true, true, true}};
    return p;
}

// Flat, open meadows in the sun: D mixolydian waltz, whistle and marimba.
Piece GreenFields() {
    const std::vector<int> a = {0, 0, -1, 0};   // D D C D
    const std::vector<int> b = {3, 3, -1, 0};   // G G C D
    const std::vector<int> c = {3, 0, -2, -1};  // G D Bm C
    const std::vector<int> m1 = {7, H, 9, 11, H, H, 10, H, 9, 7, H, H};
    const std::vector<int> m2 = {11, H, 12, 13, H, 11, 10, 9, 10, 11, H, H};
    Piece p{132, 3, 2, {-7, kMixolydian}, Voice::Whistle, Voice::Marimba, Voice::Marimba, Voice::AirPad, Voice::Bass,
            "0-....", "..2.4.",
            {{Hit::SoftKick, "x.....", 1.0f, 0.2f},
             {Hit::Clap, "..o.o.", 1.0f, 0.6f},
             {Hit::Shaker, "oooooo", 1.0f, 0.4f}}};
    p.leadGain = 0.22f;
    p.arpGain = 0.1f;
    p.padGain = 0.05f;
    p.bassGain = 0.3f;
    p.sections = {{4, a, {}, 0, 0.2f, true, true, true},
                  {8, a, m1, 1, 0.5f, true, true, true},
                  {8, b, m2, -1, 0.7f, true, true, true, true},
                  {8, a, m1, 2, 0.7f, true, true, true},
                  {8, c, m2, 1, 1.0f, true, true, true, true},
                  {8, a, m1, 1, 0.6f, true, true, true},
                  {4, a, {}, 0, 0.2f, true, true, true}};
    return p;
}

}  // namespace

std::vector<Track> WorldMusic() {
    return {
        {"music/snow_frost_trail.ogg", "Frost Trail", [] { return RenderPiece(FrostTrail(), 401); }},
        {"music/snow_aurora_drift.ogg", "Aurora Drift", [] { return RenderPiece(AuroraDrift(), 402); }},
        {"music/desert_dune_run.ogg", "Dune Run", [] { return RenderPiece(DuneRun(), 403); }},
        {"music/desert_mirage.ogg", "Mirage", [] { return RenderPiece(Mirage(), 404); }},
        {"music/flat_windmill_road.ogg", "Windmill Road", [] { return RenderPiece(WindmillRoad(), 405); }},
        {"music/flat_green_fields.ogg", "Green Fields", [] { return RenderPiece(GreenFields(), 406); }},
    };
}

}  // namespace soundgen
