// texgen: draws every picture of assets/textures/ from shapes, so the
// pictures can be changed by editing a recipe here and running the tool.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#define STB_TRUETYPE_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "canvas.h"

using namespace texgen;

namespace {

constexpr float kPi = 3.14159265f;

// Colour channels are given as 0..255 but alpha as 0..1.
vec4 Rgb(int r, int g, int b, float a = 1.0f) { return vec4(r / 255.0f, g / 255.0f, b / 255.0f, a); }

// --- stars

struct StarColors {
    // The rim colour fills the whole outline; light and dark are the upper and lower ends of the
    // gradient laid inside it.
    vec4 light, dark, rim;
};
const StarColors kGold{Rgb(255, 236, 120), Rgb(255, 170, 30), Rgb(196, 104, 18)};
const StarColors kBlue{Rgb(140, 215, 255), Rgb(40, 120, 235), Rgb(24, 66, 160)};
const StarColors kEmpty{Rgb(200, 204, 222), Rgb(150, 154, 180), Rgb(104, 108, 138)};

// Painted back to front: shadow, rim, body, gloss. Offsets and edge widths are all multiples of
// size, so a small star on a rating keeps the proportions of the large one.
void Star(Canvas& c, vec2 centre, float size, const StarColors& k) {
    auto pts = StarPoints(size * 0.9f, size * 0.45f, centre);
    Shape star = Grow([pts](vec2 p) { return Polygon(p, pts); }, -size * 0.06f);
    star = Grow(star, size * 0.06f);  // rounds the points
    // The shadow is the same star moved down by 0.07 of its size with a wide soft edge. It has to
    // come first so that the star covers all but its lower fringe.
    c.Fill(Move(star, vec2(0, -size * 0.07f)), vec4(0.1f, 0.08f, 0.2f, 0.35f), size * 0.08f);
    c.Fill(star, k.rim);
    // Vertical takes the upper colour first but the lower y first: dark is reached at 0.8 sizes
    // below the centre and light at 0.6 above it.
    Paint body = Vertical(k.light, k.dark, centre.y - size * 0.8f, centre.y + size * 0.6f);
    // Shrinking the body by 0.075 of the size leaves a rim band of that width showing around it.
    c.Fill(Grow(star, -size * 0.075f), body);
    // A shine on the upper left arm.
    auto shine = StarPoints(size * 0.52f, size * 0.26f, centre + vec2(-size * 0.08f, size * 0.14f));
    // The circle sits to the lower right and bites that side out of the smaller star, which leaves
    // the shine on the upper left.
    Shape gloss = Cut([shine](vec2 p) { return Polygon(p, shine); }, Move([size](vec2 p) { return Circle(p, size * 0.6f); },
                                                                          centre + vec2(size * 0.25f, -size * 0.35f)));
    c.Fill(gloss, vec4(1, 1, 1, 0.35f));
}

void StarPicture(const std::string& path, const StarColors& k) {
    Canvas c(256, 256);
    // At size 1 the upper point reaches 0.04 + 0.9 = 0.94, just inside the top edge of the
    // picture.
    Star(c, vec2(0, 0.04f), 1.0f, k);
    c.WritePng(path);
}

// The count picks a row of kLit without a check, so it must be 0 to 3.
void RatingPicture(const std::string& path, int stars) {
    Canvas c(512, 192);  // shape space x in -2.67..2.67
    // The outer stars are smaller and sit lower. Their arms end near x = 1.55 + 0.62 = 2.17, well
    // inside the picture's 2.67.
    const vec2 at[3] = {vec2(-1.55f, -0.12f), vec2(0.0f, 0.08f), vec2(1.55f, -0.12f)};
    const float size[3] = {0.72f, 0.9f, 0.72f};
    // The same places the win panel and the menu light: one star the middle,
    // two the outer pair, three all of them.
    static constexpr bool kLit[4][3] = {{false, false, false}, {false, true, false}, {true, false, true},
                                        {true, true, true}};
    // Unlit places still get a star, in the grey palette: for 2 the outer pair is gold and the
    // middle one is kEmpty.
    for (int i = 0; i < 3; ++i) Star(c, at[i], size[i], kLit[stars][i] ? kGold : kEmpty);
    c.WritePng(path);
}

// --- round icons: a coloured disc with a white glyph

void Icon(const std::string& path, vec4 top, vec4 bottom, const Shape& glyph) {
    // The disc layers are the same for every icon and only the colours and the glyph vary. A glyph
    // has to stay well within the radius of 0.9, since it is not clipped to the disc.
    Canvas c(256, 256);
    Shape disc = [](vec2 p) { return Circle(p, 0.9f); };
    c.Fill(Move(disc, vec2(0, -0.06f)), vec4(0.08f, 0.08f, 0.2f, 0.4f), 0.08f);
    // The rim is the lower gradient colour at 70 percent brightness. The fourth factor is 1 so
    // that alpha is left alone.
    c.Fill(disc, bottom * vec4(0.7f, 0.7f, 0.7f, 1.0f));
    // The face is inset by 0.06, which leaves the darker disc visible as a ring.
    c.Fill(Grow(disc, -0.06f), Vertical(top, bottom, -0.85f, 0.85f));
    // Soft top highlight.
    c.Fill(Cut(Grow(disc, -0.1f), Move(disc, vec2(0, -0.3f))), vec4(1, 1, 1, 0.18f));
    // The glyph is evaluated twice: first as a soft dark copy moved down by 0.05, then in white on
    // top. In the other order the shadow would dull the white.
    c.Fill(Move(glyph, vec2(0, -0.05f)), vec4(0.1f, 0.1f, 0.25f, 0.3f), 0.04f);
    c.Fill(glyph, vec4(1, 1, 1, 1));
    c.WritePng(path);
}

// Rounding grows the outline outwards, so the triangle ends up larger than its corners by that
// amount. The corners may be given in either winding.
Shape Triangle(vec2 a, vec2 b, vec2 c, float round = 0.0f) {
    std::vector<vec2> v{a, b, c};
    // The corners are captured by value because the returned Shape is called long after this local
    // vector is gone.
    return [v, round](vec2 p) { return Polygon(p, v) - round; };
}

// The shaft runs up to y = 0.15 and the head's base lies at 0.1, so the two overlap and the union
// shows no seam.
Shape JumpGlyph() {
    Shape shaft = [](vec2 p) { return Segment(p, vec2(0, -0.25f), vec2(0, 0.15f), 0.12f); };
    Shape head = Triangle(vec2(-0.36f, 0.1f), vec2(0.36f, 0.1f), vec2(0, 0.5f), 0.05f);
    Shape ground = [](vec2 p) { return Segment(p, vec2(-0.38f, -0.5f), vec2(0.38f, -0.5f), 0.07f); };
    return Union(Union(shaft, head), ground);
}

Shape ReviveGlyph() {
    // Heart has its point at the origin and is about 1.1 tall, so it is moved down by 0.5 to
    // centre it. Scaled by 0.95 it spans roughly y = -0.5 to 0.55.
    Shape heart = [](vec2 p) { return Heart((p - vec2(0, -0.5f)) / 0.95f) * 0.95f; };
    Shape plus = Union([](vec2 p) { return Segment(p, vec2(0, -0.05f), vec2(0, 0.31f), 0.07f); },
                       [](vec2 p) { return Segment(p, vec2(-0.18f, 0.13f), vec2(0.18f, 0.13f), 0.07f); });
    // The plus is a hole, not a second colour: the disc underneath shows through it.
    return Cut(heart, plus);
}

Shape ReloadGlyph() {
    Shape arc = [](vec2 p) {
        float a = std::atan2(p.y, p.x);  // the gap sits at the upper right
        float ring = std::abs(glm::length(p) - 0.42f) - 0.1f;
        float gapStart = 0.15f, gapEnd = 1.05f;
        // Angles are in radians. Inside the gap the nearest part of the ring is one of its two
        // ends, so the distance is taken to those points with the ring's own half thickness of
        // 0.1, which gives round caps.
        if (a > gapStart && a < gapEnd) {
            vec2 e1 = vec2(std::cos(gapStart), std::sin(gapStart)) * 0.42f;
            vec2 e2 = vec2(std::cos(gapEnd), std::sin(gapEnd)) * 0.42f;
            return std::min(glm::length(p - e1), glm::length(p - e2)) - 0.1f;
        }
        return ring;
    };
    // The angle repeats gapEnd, which is local to the lambda above, and 0.42 repeats the ring's
    // radius. Change them together, or the arrowhead leaves the end of the ring. The point is
    // about (0.21, 0.36).
    vec2 tip = vec2(std::cos(1.05f), std::sin(1.05f)) * 0.42f;
    Shape head = Triangle(tip + vec2(-0.02f, 0.24f), tip + vec2(0.04f, -0.24f), tip + vec2(0.3f, 0.08f), 0.03f);
    return Union(arc, head);
}

// The second triangle is the first moved right by 0.38. The first one's point at x = 0.12 runs
// past the second one's base at 0.04, so they join into one shape.
Shape NextGlyph() {
    return Union(Triangle(vec2(-0.34f, 0.38f), vec2(-0.34f, -0.38f), vec2(0.12f, 0.0f), 0.05f),
                 Triangle(vec2(0.04f, 0.38f), vec2(0.04f, -0.38f), vec2(0.5f, 0.0f), 0.05f));
}

Shape HomeGlyph() {
    Shape roof = Triangle(vec2(-0.56f, 0.02f), vec2(0.56f, 0.02f), vec2(0, 0.52f), 0.04f);
    Shape body = [](vec2 p) { return Box(p - vec2(0, -0.22f), vec2(0.36f, 0.3f), 0.04f); };
    Shape door = [](vec2 p) { return Box(p - vec2(0, -0.35f), vec2(0.1f, 0.19f), 0.04f); };
    // The door is cut from the finished union. Its lower edge at y = -0.54 lies below the body's
    // at -0.52, so it opens through the floor without leaving a thin strip.
    return Cut(Union(roof, body), door);
}

Shape PerspectiveGlyph() {
    // A cube seen from a corner, drawn as lines.
    const vec2 c(0, -0.02f);
    vec2 v[6];
    // The cube's outline is a hexagon of radius 0.5 whose corner 0 points straight up, with the
    // others following every 60 degrees anticlockwise.
    for (int i = 0; i < 6; ++i) {
        float a = kPi * 0.5f + static_cast<float>(i) * kPi / 3.0f;
        v[i] = c + vec2(std::cos(a), std::sin(a)) * 0.5f;
    }
    // Capturing by value copies the whole corner array, so the Shape does not refer to this
    // function's locals.
    return [=](vec2 p) {
        float d = 1e9f;
        for (int i = 0; i < 6; ++i) d = std::min(d, Segment(p, v[i], v[(i + 1) % 6], 0.055f));
        // Spokes to corners 1, 3 and 5, at 150, 270 and 30 degrees, split the hexagon into a top
        // face and two side faces. The even corners would show the cube from below instead.
        for (int i : {1, 3, 5}) d = std::min(d, Segment(p, c, v[i] + (c - v[i]) * 0.0f, 0.055f));
        return d;
    };
}

Shape PauseGlyph() {
    return Union([](vec2 p) { return Box(p - vec2(-0.18f, 0), vec2(0.11f, 0.38f), 0.06f); },
                 [](vec2 p) { return Box(p - vec2(0.18f, 0), vec2(0.11f, 0.38f), 0.06f); });
}

Shape RateGlyph() {
    // Here both radii are absolute, unlike the inner value of StarGlyph, which is a fraction of
    // the outer one.
    auto pts = StarPoints(0.52f, 0.24f, vec2(0, -0.02f));
    return [pts](vec2 p) { return Polygon(p, pts) - 0.03f; };
}

// --- spell icons

// A teardrop with its round end at `at`, `size` across, pointing up and
// leaning by `lean` (x offset of the point).
Shape Teardrop(vec2 at, float size, float lean) {
    return [=](vec2 p) {
        float body = Circle(p - at, size * 0.5f);
        // The triangle stands on a chord of the circle. At 0.18 sizes above the centre of a circle
        // of radius 0.5 the half chord is sqrt(0.25 - 0.0324), about 0.466, which 0.47 matches, so
        // the sides leave the round part without a step.
        float tip = Polygon(p, {at + vec2(-size * 0.47f, size * 0.18f), at + vec2(size * 0.47f, size * 0.18f),
                                at + vec2(lean, size * 1.15f)});
        return std::min(body, tip - size * 0.03f);
    };
}

Shape FlameGlyph() {
    // The main tongue reaches y = -0.22 + 0.62 * 1.15, about 0.49. The two smaller ones lean
    // outwards on either side.
    Shape flame = Union(Teardrop(vec2(0, -0.22f), 0.62f, 0.06f),
                        Union(Teardrop(vec2(-0.25f, -0.26f), 0.32f, -0.12f), Teardrop(vec2(0.26f, -0.28f), 0.3f, 0.1f)));
    // The small inner drop is cut out, so the icon's own colour forms the core of the flame.
    return Cut(flame, Teardrop(vec2(0.0f, -0.34f), 0.26f, 0.03f));
}

Shape SnowGlyph() {
    return [](vec2 p) {
        float d = 1e9f;
        // Each bar runs through the centre to both sides, so three bars 60 degrees apart make six
        // arms.
        for (int i = 0; i < 3; ++i) {
            float a = static_cast<float>(i) * kPi / 3.0f + kPi * 0.5f;
            vec2 dir(std::cos(a), std::sin(a));
            d = std::min(d, Segment(p, -dir * 0.55f, dir * 0.55f, 0.06f));
            // The sign s picks one end of the bar. Both twigs start 0.34 from the centre and run
            // along dir * s plus or minus the normal, so at either end they lean outwards at 45
            // degrees.
            for (float s : {1.0f, -1.0f}) {
                vec2 b = dir * 0.34f * s;
                vec2 n(-dir.y, dir.x);
                d = std::min(d, Segment(p, b, b + (dir * s + n) * 0.14f, 0.045f));
                d = std::min(d, Segment(p, b, b + (dir * s - n) * 0.14f, 0.045f));
            }
        }
        return d;
    };
}

Shape DropGlyph() {
    Shape drop = [](vec2 p) {
        float body = Circle(p - vec2(0, -0.16f), 0.32f);
        // The base sits 0.11 above the circle's centre, where the half chord is about 0.30. With
        // its rounding of 0.02 the triangle reaches 0.31, so the sides blend into the round part.
        float tip = Polygon(p, {vec2(-0.29f, -0.05f), vec2(0.29f, -0.05f), vec2(0, 0.54f)});
        return std::min(body, tip - 0.02f);
    };
    Shape bubble = [](vec2 p) { return Circle(p - vec2(0.1f, -0.22f), 0.09f); };
    return Cut(drop, bubble);
}

Shape BoltGlyph() {
    // The corners follow the outline in order, as Polygon joins each to the next and the last to
    // the first. Swapping two of them would make the edges cross.
    std::vector<vec2> v{vec2(0.12f, 0.58f), vec2(-0.3f, -0.04f), vec2(-0.02f, -0.04f),
                        vec2(-0.14f, -0.58f), vec2(0.3f, 0.1f),  vec2(0.02f, 0.1f)};
    return [v](vec2 p) { return Polygon(p, v) - 0.02f; };
}

Shape OrbGlyph() {
    // The small hole at the upper left reads as a highlight, because the disc's colour shows
    // through it.
    return Cut([](vec2 p) { return Circle(p, 0.36f); }, [](vec2 p) { return Circle(p - vec2(-0.12f, 0.12f), 0.1f); });
}

// A star of `points` points, for the three Z spells.
Shape StarGlyph(int points, float inner) {
    // Twice as many corners as points, alternating between the outer radius 0.56 and the notches.
    // The inner value is a fraction: 0.45 puts the notches at 0.252. The list is rebuilt for every
    // sampled point, so only the two numbers are captured.
    return [points, inner](vec2 p) {
        std::vector<vec2> v;
        for (int i = 0; i < points * 2; ++i) {
            const float a = kPi * 0.5f + static_cast<float>(i) * kPi / static_cast<float>(points);
            const float r = (i % 2 == 0) ? 0.56f : 0.56f * inner;
            v.push_back(vec2(std::cos(a), std::sin(a)) * r);
        }
        return Polygon(p, v) - 0.02f;
    };
}

// The cast button: a wand with a spark at its tip.
Shape CastGlyph() {
    Shape wand = [](vec2 p) { return Segment(p, vec2(-0.4f, -0.4f), vec2(0.18f, 0.18f), 0.08f); };
    Shape spark = StarGlyph(4, 0.35f);
    // The spark is the full-size star shrunk to 0.55 around (0.26, 0.26), just beyond the wand's
    // end at 0.18. Dividing the point and multiplying the distance by the same factor keeps its
    // edge as crisp as the wand's.
    return Union(wand, [spark](vec2 p) { return spark((p - vec2(0.26f, 0.26f)) / 0.55f) * 0.55f; });
}

// The spell-select button: three small orbs in a fan.
Shape SpellsGlyph() {
    return [](vec2 p) {
        float d = 1e9f;
        for (int i = 0; i < 3; ++i) {
            // The three angles are 45, 90 and 135 degrees.
            const float a = kPi * (0.25f + 0.25f * static_cast<float>(i));
            // Adding 0.12 to the sample point moves the orb down, so the middle one is centred at
            // y = 0.32 - 0.12 = 0.20. Neighbours lie about 0.245 apart with radii of 0.17, so they
            // overlap.
            d = std::min(d, Circle(p - vec2(std::cos(a), std::sin(a)) * 0.32f + vec2(0, 0.12f), 0.17f));
        }
        return std::min(d, Segment(p, vec2(-0.3f, -0.42f), vec2(0.3f, -0.42f), 0.06f));
    };
}

Shape HeartGlyph() {
    // The same placing as in ReviveGlyph but scaled by 1.05, which takes the lobes up to about y =
    // 0.66.
    return [](vec2 p) { return Heart((p - vec2(0, -0.5f)) / 1.05f) * 1.05f; };
}

// --- joystick, panels, buttons

void JoystickBase(const std::string& path) {
    Canvas c(256, 256);
    Shape disc = [](vec2 p) { return Circle(p, 0.94f); };
    // The base has only a third of full opacity, so whatever the picture is drawn over stays
    // visible through it.
    c.Fill(disc, Rgb(20, 26, 60, 0.32f));
    // The band is centred on the disc's edge and covers radii 0.915 to 0.965, still inside the
    // picture.
    c.Fill(Outline(disc, 0.025f), Rgb(255, 255, 255, 0.7f));
    c.Fill(Outline([](vec2 p) { return Circle(p, 0.62f); }, 0.012f), Rgb(255, 255, 255, 0.3f));
    // Four direction marks.
    for (int i = 0; i < 4; ++i) {
        float a = static_cast<float>(i) * kPi * 0.5f;
        vec2 d(std::cos(a), std::sin(a)), n(-d.y, d.x);
        // Each mark points outwards: its tip is at 0.86 and its base at 0.74, spread along n,
        // which is d turned by 90 degrees. That places it between the inner ring at 0.62 and the
        // rim.
        c.Fill(Triangle(d * 0.86f, d * 0.74f + n * 0.08f, d * 0.74f - n * 0.08f, 0.01f), Rgb(255, 255, 255, 0.6f));
    }
    c.WritePng(path);
}

void JoystickKnob(const std::string& path) {
    Canvas c(256, 256);
    Shape disc = [](vec2 p) { return Circle(p, 0.86f); };
    // The shadow's lower edge is at -0.86 - 0.07 = -0.93, and half the soft edge adds about 0.05,
    // so it fades out before the picture ends. A larger offset would be cut off.
    c.Fill(Move(disc, vec2(0, -0.07f)), vec4(0.05f, 0.05f, 0.15f, 0.4f), 0.1f);
    c.Fill(disc, Rgb(170, 180, 215));
    c.Fill(Grow(disc, -0.06f), Vertical(Rgb(255, 255, 255), Rgb(200, 208, 236), -0.8f, 0.8f));
    c.Fill(Outline([](vec2 p) { return Circle(p, 0.5f); }, 0.02f), Rgb(150, 160, 200, 0.6f));
    // The inset disc has radius 0.70 and the disc cut from it has its top at 0.86 - 0.28 = 0.58,
    // which leaves a bright crescent between those heights.
    c.Fill(Cut(Grow(disc, -0.16f), Move(disc, vec2(0.0f, -0.28f))), vec4(1, 1, 1, 0.45f));
    c.WritePng(path);
}

void Panel(const std::string& path) {
    Canvas c(512, 512);
    Shape card = [](vec2 p) { return Box(p, vec2(0.94f), 0.16f); };
    c.Fill(Move(card, vec2(0, -0.03f)), vec4(0.05f, 0.05f, 0.18f, 0.35f), 0.05f);
    c.Fill(card, Rgb(122, 110, 200));
    // Without y limits the gradient spans the full picture height, slightly more than the card
    // itself.
    c.Fill(Grow(card, -0.035f), Vertical(Rgb(255, 252, 255), Rgb(232, 230, 250)));
    // A hairline inside the card: 0.008 wide in shape units, which is about two pixels at a height
    // of 512.
    c.Fill(Outline(Grow(card, -0.07f), 0.004f), Rgb(122, 110, 200, 0.35f));
    c.WritePng(path);
}

void ButtonBackground(const std::string& path, vec4 top, vec4 bottom) {
    Canvas c(384, 128);  // x in -3..3
    // The picture is three times as wide as it is high, so x needs a half width of 2.9 to come
    // near the sides while y stays below 1.
    Shape pill = [](vec2 p) { return Box(p, vec2(2.9f, 0.86f), 0.6f); };
    c.Fill(Move(pill, vec2(0, -0.1f)), vec4(0.05f, 0.05f, 0.18f, 0.4f), 0.06f);
    // A darkened lower colour serves as the rim, much as in Icon, so callers choose just two
    // colours.
    c.Fill(pill, bottom * vec4(0.72f, 0.72f, 0.72f, 1.0f));
    c.Fill(Grow(pill, -0.08f), Vertical(top, bottom, -0.8f, 0.8f));
    // The highlight lies between the moved copy's top at 0.86 - 0.5 = 0.36 and the inset pill's
    // top at 0.72.
    c.Fill(Cut(Grow(pill, -0.14f), Move(pill, vec2(0, -0.5f))), vec4(1, 1, 1, 0.2f));
    c.WritePng(path);
}

// Text with the game's font onto a canvas, centred at `centre` (pixels).
void Text(Canvas& c, const std::string& fontFile, const std::string& text, float pixelHeight, vec2 centre, vec4 color) {
    std::ifstream in(fontFile, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. The font info
    // goes on pointing into this buffer, so it must live until the last glyph is drawn.
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo font;
    // A font that can't be read is reported and nothing is drawn; the caller carries on and saves
    // its picture without the words.
    if (data.empty() || !stbtt_InitFont(&font, data.data(), 0)) {
        std::fprintf(stderr, "texgen: cannot read the font %s\n", fontFile.c_str());
        return;
    }
    float scale = stbtt_ScaleForPixelHeight(&font, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    float width = 0.0f;
    // A first pass adds up the advances, because the start of the line depends on its whole width.
    // The drawing loop steps by the same advances without kerning, so both passes agree. Each char
    // is passed on as one code point, which suits plain ASCII text.
    for (char ch : text) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font, ch, &advance, &bearing);
        width += advance * scale;
    }
    float x = centre.x - width * 0.5f;
    // Canvas pixels count downwards and descent is negative. With a scaled ascent of 40 and
    // descent of -10 the baseline lands 15 below the centre, and the line reaches 25 to either
    // side of it.
    float baseline = centre.y + (ascent + descent) * scale * 0.5f;
    for (char ch : text) {
        int advance = 0, bearing = 0, x0, y0, x1, y1;
        stbtt_GetCodepointHMetrics(&font, ch, &advance, &bearing);
        // The box is relative to the pen position on the baseline, so y0 is usually negative,
        // meaning above it.
        stbtt_GetCodepointBitmapBox(&font, ch, scale, scale, &x0, &y0, &x1, &y1);
        int w = x1 - x0, h = y1 - y0;
        // A space has an empty box: there is nothing to draw, but the pen still moves on below.
        if (w > 0 && h > 0) {
            std::vector<unsigned char> glyph(static_cast<size_t>(w) * h);
            stbtt_MakeCodepointBitmap(&font, glyph.data(), w, h, w, scale, scale, ch);
            // The pen keeps its fraction and only the drawn position is rounded, so rounding
            // errors do not add up along the line.
            int ox = static_cast<int>(std::lround(x)) + x0, oy = static_cast<int>(std::lround(baseline)) + y0;
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i) {
                    float a = glyph[static_cast<size_t>(j) * w + i] / 255.0f;
                    // The glyph's coverage scales the colour's alpha, which smooths the edges.
                    // Blend drops pixels outside the canvas, so long text is clipped.
                    c.Blend(ox + i, oy + j, vec4(vec3(color), color.w * a));
                }
        }
        x += advance * scale;
    }
}

void PleaseWait(const std::string& path, const std::string& fontFile) {
    Canvas c(512, 256);  // x in -2..2
    Shape card = [](vec2 p) { return Box(p, vec2(1.92f, 0.9f), 0.3f); };
    c.Fill(Move(card, vec2(0, -0.05f)), vec4(0.05f, 0.05f, 0.18f, 0.4f), 0.06f);
    c.Fill(card, Rgb(90, 80, 170));
    c.Fill(Grow(card, -0.05f), Vertical(Rgb(128, 116, 226), Rgb(84, 72, 180)));
    // A ring of dots fading round, as a spinner caught mid-turn.
    for (int i = 0; i < 8; ++i) {
        // Starts at the top and goes clockwise, since the angle falls by 45 degrees a dot.
        float a = kPi * 0.5f - static_cast<float>(i) * kPi / 4.0f;
        vec2 at = vec2(-1.42f, 0.0f) + vec2(std::cos(a), std::sin(a)) * 0.3f;
        // From the first dot to the eighth the radius shrinks from 0.085 to 0.05 while the opacity
        // below falls from 1 to 0.3.
        float r = 0.085f - 0.005f * i;
        c.Fill([at, r](vec2 p) { return Circle(p - at, r); }, vec4(1, 1, 1, 1.0f - 0.1f * i));
    }
    // Text positions are in pixels counted from the top left, not in shape space. The shadow goes
    // first, 2 pixels right and 3 down. The centre at x = 304 lies right of the picture's middle
    // at 256, with the dots on its left.
    Text(c, fontFile, "Please wait...", 48.0f, vec2(306, 131), vec4(0.1f, 0.08f, 0.3f, 0.35f));
    Text(c, fontFile, "Please wait...", 48.0f, vec2(304, 128), vec4(1, 1, 1, 1));
    c.WritePng(path);
}


// --- the menu: glyphs, level tiles, world pictures, portraits, badges

Shape Seg(vec2 a, vec2 b, float r) {
    // This and the next three helpers bind the arguments of a distance function by value, so the
    // result can be handed to Union, Cut or Fill after the caller's values are gone.
    return [a, b, r](vec2 p) { return Segment(p, a, b, r); };
}
Shape Disc(vec2 at, float r) {
    return [at, r](vec2 p) { return Circle(p - at, r); };
}
Shape Rect(vec2 at, vec2 half, float round = 0.0f) {
    return [at, half, round](vec2 p) { return Box(p - at, half, round); };
}
// The rounding is added outside the corners, unlike in Rect, where it stays within the half size.
Shape Poly(std::vector<vec2> v, float round = 0.0f) {
    return [v, round](vec2 p) { return Polygon(p, v) - round; };
}

// The corners average to about x = -0.03, so the triangle's weight sits on the disc's centre
// although it reaches further right than left.
Shape PlayGlyph() { return Triangle(vec2(-0.26f, 0.42f), vec2(-0.26f, -0.42f), vec2(0.44f, 0.0f), 0.06f); }

Shape BackGlyph() {
    // The shaft starts at x = -0.2, inside the head, whose base is at -0.08, so no gap appears
    // between them.
    return Union(Triangle(vec2(-0.5f, 0.0f), vec2(-0.08f, 0.4f), vec2(-0.08f, -0.4f), 0.04f),
                 Seg(vec2(-0.2f, 0.0f), vec2(0.42f, 0.0f), 0.12f));
}

Shape PersonGlyph() {
    return Union(Disc(vec2(0, 0.24f), 0.2f),
                 Cut(Rect(vec2(0, -0.32f), vec2(0.36f, 0.26f), 0.22f), Rect(vec2(0, -0.66f), vec2(0.5f, 0.1f))));
}

Shape SwordsGlyph() {
    Shape a = Union(Seg(vec2(-0.38f, -0.38f), vec2(0.36f, 0.4f), 0.07f), Seg(vec2(-0.44f, -0.14f), vec2(-0.14f, -0.44f), 0.06f));
    // The mirror image of the first sword, each x negated; a change to one needs the same change
    // in the other.
    Shape b = Union(Seg(vec2(0.38f, -0.38f), vec2(-0.36f, 0.4f), 0.07f), Seg(vec2(0.44f, -0.14f), vec2(0.14f, -0.44f), 0.06f));
    return Union(a, b);
}

Shape WandGlyph() {
    auto big = StarPoints(0.3f, 0.13f, vec2(0.16f, 0.2f));
    Shape star = [big](vec2 p) { return Polygon(p, big) - 0.02f; };
    // The stick's end at (0.02, 0.04) overlaps the lower left point of the star, which joins the
    // two. The two discs stand free as sparks.
    return Union(Union(star, Seg(vec2(-0.45f, -0.45f), vec2(0.02f, 0.04f), 0.07f)),
                 Union(Disc(vec2(-0.3f, 0.34f), 0.06f), Disc(vec2(0.42f, -0.24f), 0.05f)));
}

Shape QuestionGlyph() {
    Shape hook = [](vec2 p) {
        vec2 c(0, 0.2f);
        float a = std::atan2(p.y - c.y, p.x - c.x);
        float ring = std::abs(glm::length(p - c) - 0.22f) - 0.085f;
        // The hook opens at the lower left.
        if (a < -0.7f && a > -2.6f) return 1.0f;
        return ring;
    };
    return Union(Union(hook, Seg(vec2(0.14f, 0.04f), vec2(0.0f, -0.12f), 0.085f)), Disc(vec2(0.0f, -0.4f), 0.1f));
}

Shape AdvertGlyph() {
    // Cutting a smaller rectangle with the same centre leaves a frame 0.1 thick at the sides and
    // 0.09 above and below; the play triangle stands in the opening.
    Shape screen = Cut(Rect(vec2(0, 0.04f), vec2(0.5f, 0.34f), 0.08f), Rect(vec2(0, 0.04f), vec2(0.4f, 0.25f), 0.04f));
    Shape play = Triangle(vec2(-0.1f, 0.18f), vec2(-0.1f, -0.1f), vec2(0.16f, 0.04f), 0.02f);
    return Union(Union(screen, play), Seg(vec2(-0.2f, -0.46f), vec2(0.2f, -0.46f), 0.06f));
}

Shape LockGlyph() {
    // The rectangle removes everything of the ring below y = 0.1 and leaves the arch.
    Shape shackle = Cut(Outline(Disc(vec2(0, 0.12f), 0.24f), 0.07f), Rect(vec2(0, -0.2f), vec2(0.5f, 0.3f)));
    // The legs take up the ring's radius of 0.24 as their x and its half thickness of 0.07, so
    // they continue the arch. They run down to -0.05, past the body's top at 0.02.
    Shape legs = Union(Seg(vec2(-0.24f, 0.12f), vec2(-0.24f, -0.05f), 0.07f), Seg(vec2(0.24f, 0.12f), vec2(0.24f, -0.05f), 0.07f));
    // The keyhole, a disc with a slot below it, is cut from the body alone.
    Shape body = Cut(Rect(vec2(0, -0.24f), vec2(0.36f, 0.26f), 0.06f),
                     Union(Disc(vec2(0, -0.18f), 0.07f), Seg(vec2(0, -0.18f), vec2(0, -0.34f), 0.035f)));
    return Union(Union(shackle, legs), body);
}

// A square tile for a level button: the open face or the locked one.
void LevelTile(const std::string& path, vec4 top, vec4 bottom, bool locked) {
    Canvas c(256, 256);
    Shape tile = [](vec2 p) { return Box(p, vec2(0.88f), 0.28f); };
    c.Fill(Move(tile, vec2(0, -0.07f)), vec4(0.05f, 0.05f, 0.18f, 0.45f), 0.07f);
    c.Fill(tile, bottom * vec4(0.7f, 0.7f, 0.7f, 1.0f));
    c.Fill(Grow(tile, -0.06f), Vertical(top, bottom, -0.8f, 0.8f));
    // The shine fills the upper part of the face, from 0.88 - 0.55 = 0.33 up to the inset edge at
    // 0.76.
    c.Fill(Cut(Grow(tile, -0.12f), Move(tile, vec2(0, -0.55f))), vec4(1, 1, 1, 0.2f));
    if (locked) {
        // Scaled first and then moved, which puts the lock's origin at (0.52, -0.5) in the lower
        // right corner. The other way round the offset would shrink too, to about (0.22, -0.21).
        Shape lock = Move(Scale(LockGlyph(), 0.42f), vec2(0.52f, -0.5f));
        c.Fill(Move(lock, vec2(0, -0.03f)), vec4(0.1f, 0.1f, 0.2f, 0.35f), 0.03f);
        c.Fill(lock, Rgb(250, 250, 255, 0.95f));
    }
    c.WritePng(path);
}

// A small ribbon that says a level or battle is still to come.
void SoonBadge(const std::string& path, const std::string& font) {
    Canvas c(256, 96);  // x in -2.67..2.67
    // The corner radius of 0.7 is almost the half height of 0.72, so the ends are nearly half
    // circles.
    Shape ribbon = [](vec2 p) { return Box(p, vec2(2.5f, 0.72f), 0.7f); };
    c.Fill(Move(ribbon, vec2(0, -0.08f)), vec4(0.05f, 0.05f, 0.18f, 0.4f), 0.08f);
    c.Fill(ribbon, Rgb(170, 70, 20));
    c.Fill(Grow(ribbon, -0.1f), Vertical(Rgb(255, 196, 80), Rgb(240, 120, 30), -0.7f, 0.7f));
    // The shadow copy lies 1 pixel right and 2 down of the white text, in pixel coordinates, and
    // has to be drawn before it.
    Text(c, font, "SOON", 52.0f, vec2(129, 50), vec4(0.3f, 0.1f, 0.0f, 0.4f));
    Text(c, font, "SOON", 52.0f, vec2(128, 48), vec4(1, 1, 1, 1));
    c.WritePng(path);
}

// A world's picture on a rounded card: its sky, its ground and one landmark.
struct World {
    // The values are filled in by position in WorldPictures, so reordering these fields would swap
    // colours there without an error.
    vec4 skyTop, skyBottom, far, ground, groundDark;
};

// Paints the backdrop from the sky forwards, then lets the callback draw the landmark straight
// onto the same canvas, and closes with a frame line over it all.
void WorldPicture(const std::string& path, const World& w, const std::function<void(Canvas&)>& landmark) {
    Canvas c(384, 256);  // x in -1.5..1.5
    Shape card = [](vec2 p) { return Box(p, vec2(1.44f, 0.94f), 0.2f); };
    c.Fill(Move(card, vec2(0, -0.04f)), vec4(0.05f, 0.05f, 0.18f, 0.4f), 0.05f);
    c.Fill(card, Rgb(255, 255, 255));
    // The scene is drawn inside the card shrunk by 0.05, which leaves the white card showing as a
    // border.
    Shape inner = Grow(card, -0.05f);
    c.Fill(inner, Vertical(w.skyTop, w.skyBottom, -0.2f, 0.9f));
    // Far hills, then the ground, each clipped to the card.
    Shape hills = [](vec2 p) { return p.y - (-0.1f + 0.16f * std::sin(p.x * 2.3f + 0.6f) + 0.08f * std::sin(p.x * 5.1f)); };
    // The larger of two distances is their overlap, so the hills end at the card's rounded edge.
    // The hill function is the height above a wavy line, negative below it; that is not an exact
    // distance, but its sign is all the clipping needs.
    c.Fill([inner, hills](vec2 p) { return std::max(inner(p), hills(p)); }, w.far);
    Shape ground = [](vec2 p) { return p.y - (-0.42f + 0.07f * std::sin(p.x * 1.7f)); };
    // The ground reaches its full light colour at y = -0.35, about where its highest waves are,
    // and its dark one at -0.9.
    c.Fill([inner, ground](vec2 p) { return std::max(inner(p), ground(p)); }, Vertical(w.ground, w.groundDark, -0.9f, -0.35f));
    // Landmarks are not clipped to the card, so their recipes have to keep within its edges
    // themselves.
    landmark(c);
    c.Fill(Outline(inner, 0.01f), vec4(1, 1, 1, 0.5f));
    c.WritePng(path);
}

void Cloud(Canvas& c, vec2 at, float s) {
    Shape cloud = Union(Union(Disc(at, 0.14f * s), Disc(at + vec2(0.16f, 0.04f) * s, 0.11f * s)),
                        Union(Disc(at + vec2(-0.16f, -0.02f) * s, 0.1f * s), Rect(at + vec2(0, -0.06f) * s, vec2(0.24f, 0.06f) * s, 0.06f * s)));
    // The puffs are joined before the one fill. Filling each separately at 0.9 opacity would leave
    // denser patches where they overlap.
    c.Fill(cloud, Rgb(255, 255, 255, 0.9f));
}

// The file names are appended directly to the path, so it must end with a slash. Each brace list
// gives the sky's top and bottom, the far hills, the ground and its darker shade.
void WorldPictures(const std::string& out) {
    WorldPicture(out + "world_beach.png",
                 {Rgb(90, 180, 255), Rgb(190, 235, 255), Rgb(40, 150, 210), Rgb(250, 226, 160), Rgb(226, 190, 110)},
                 [](Canvas& c) {
                     c.Fill(Disc(vec2(0.95f, 0.55f), 0.17f), Rgb(255, 236, 120), 0.02f);
                     Cloud(c, vec2(-0.8f, 0.55f), 1.0f);
                     // A palm leaning over the sand.
                     c.Fill(Seg(vec2(-0.5f, -0.55f), vec2(-0.38f, 0.12f), 0.045f), Rgb(140, 90, 50));
                     for (int i = 0; i < 5; ++i) {
                         // The five fronds fan from 0.3 to 2.78 radians, about 17 to 159 degrees.
                         // Their height is squashed by 0.55 in the next line, so they spread wider
                         // than they rise.
                         float a = 0.3f + static_cast<float>(i) * 0.62f;
                         vec2 tip = vec2(-0.38f, 0.14f) + vec2(std::cos(a), std::sin(a) * 0.55f) * 0.36f;
                         c.Fill(Seg(vec2(-0.38f, 0.14f), tip, 0.05f), Rgb(60, 170, 80));
                     }
                     // Painted after the fronds, so it covers the point where they meet the trunk.
                     c.Fill(Disc(vec2(-0.36f, 0.1f), 0.05f), Rgb(120, 80, 40));
                     c.Fill(Rect(vec2(0.6f, -0.6f), vec2(0.12f, 0.05f), 0.04f), Rgb(255, 120, 120));
                 });
    WorldPicture(out + "world_snow.png",
                 {Rgb(150, 190, 240), Rgb(225, 240, 255), Rgb(200, 220, 245), Rgb(250, 252, 255), Rgb(205, 220, 240)},
                 [](Canvas& c) {
                     c.Fill(Poly({vec2(-0.2f, -0.2f), vec2(0.35f, 0.62f), vec2(0.95f, -0.2f)}, 0.02f), Rgb(120, 140, 180));
                     // The snow cap's lower corners at y = 0.4 lie on the mountain's slopes, and
                     // the middle one at 0.46 notches its edge. It has to follow the mountain to
                     // be seen.
                     c.Fill(Poly({vec2(0.2f, 0.4f), vec2(0.35f, 0.62f), vec2(0.5f, 0.4f), vec2(0.35f, 0.46f)}, 0.01f), Rgb(255, 255, 255));
                     for (float x : {-0.85f, -0.55f}) {
                         for (int k = 0; k < 3; ++k) {
                             // Three tiers, each 0.16 higher and 0.06 shorter than the one before:
                             // the bases are at -0.45, -0.29 and -0.13, and the top of the tree is
                             // at -0.13 + 0.18 = 0.05.
                             float y = -0.45f + 0.16f * k, h = 0.3f - 0.06f * k;
                             c.Fill(Poly({vec2(x - h * 0.8f, y), vec2(x + h * 0.8f, y), vec2(x, y + h)}, 0.01f), Rgb(40, 110, 90));
                         }
                     }
                     for (vec2 f : {vec2(-0.2f, 0.6f), vec2(0.9f, 0.7f), vec2(-1.1f, 0.3f), vec2(0.7f, 0.2f), vec2(0.1f, 0.75f)})
                         c.Fill(Disc(f, 0.03f), Rgb(255, 255, 255, 0.9f));
                 });
    WorldPicture(out + "world_desert.png",
                 {Rgb(255, 170, 90), Rgb(255, 225, 150), Rgb(230, 150, 80), Rgb(245, 196, 110), Rgb(220, 150, 70)},
                 [](Canvas& c) {
                     c.Fill(Disc(vec2(-0.7f, 0.45f), 0.22f), Rgb(255, 245, 180), 0.03f);
                     c.Fill(Poly({vec2(0.25f, -0.3f), vec2(0.6f, 0.25f), vec2(0.95f, -0.3f)}, 0.01f), Rgb(200, 130, 70));
                     // A cactus.
                     Shape cactus = Union(Seg(vec2(-0.2f, -0.62f), vec2(-0.2f, 0.05f), 0.07f),
                                          Union(Union(Seg(vec2(-0.2f, -0.25f), vec2(-0.38f, -0.25f), 0.05f), Seg(vec2(-0.38f, -0.25f), vec2(-0.38f, -0.05f), 0.05f)),
                                                Union(Seg(vec2(-0.2f, -0.35f), vec2(-0.04f, -0.35f), 0.05f), Seg(vec2(-0.04f, -0.35f), vec2(-0.04f, -0.18f), 0.05f))));
                     c.Fill(cactus, Rgb(70, 150, 70));
                 });
    WorldPicture(out + "world_flat.png",
                 {Rgb(110, 190, 255), Rgb(210, 240, 255), Rgb(120, 200, 110), Rgb(130, 215, 100), Rgb(80, 165, 70)},
                 [](Canvas& c) {
                     Cloud(c, vec2(-0.5f, 0.5f), 1.2f);
                     Cloud(c, vec2(0.7f, 0.62f), 0.8f);
                     // A little house and a tree on the meadow.
                     c.Fill(Rect(vec2(0.5f, -0.36f), vec2(0.2f, 0.14f)), Rgb(250, 240, 220));
                     // The roof's base at y = -0.22 is exactly the top of the walls, -0.36 + 0.14,
                     // and it overhangs them by 0.04 on each side.
                     c.Fill(Poly({vec2(0.26f, -0.22f), vec2(0.74f, -0.22f), vec2(0.5f, 0.0f)}, 0.01f), Rgb(210, 70, 60));
                     c.Fill(Rect(vec2(0.5f, -0.42f), vec2(0.05f, 0.08f)), Rgb(140, 90, 50));
                     c.Fill(Seg(vec2(-0.6f, -0.55f), vec2(-0.6f, -0.2f), 0.04f), Rgb(130, 85, 50));
                     // The crown goes over the trunk and hides its upper end, as it reaches down
                     // to y = -0.29.
                     c.Fill(Disc(vec2(-0.6f, -0.12f), 0.17f), Rgb(60, 150, 60));
                     for (vec2 f : {vec2(-0.1f, -0.6f), vec2(0.05f, -0.68f), vec2(-0.95f, -0.62f)})
                         c.Fill(Disc(f, 0.03f), Rgb(255, 230, 90));
                 });
}

// Portraits of the six characters for the shop: a head with each one's mark.
Shape PortraitHead() { return Union(Disc(vec2(0, -0.02f), 0.3f), Rect(vec2(0, -0.5f), vec2(0.34f, 0.14f), 0.12f)); }

void Portraits(const std::string& out) {
    Shape head = PortraitHead();
    Shape eyes = Union(Disc(vec2(-0.11f, 0.0f), 0.05f), Disc(vec2(0.11f, 0.0f), 0.05f));
    auto portrait = [&](const char* name, vec4 top, vec4 bottom, Shape mark) {
        // The eyes are cut after head and mark are joined, so they stay open even where a mark
        // lies over the face. They show the disc's colour.
        Icon(out + "portrait_" + name + ".png", top, bottom, Cut(Union(head, mark), eyes));
    };
    portrait("red", Rgb(255, 120, 110), Rgb(200, 40, 40),
             Union(Rect(vec2(0, 0.2f), vec2(0.32f, 0.1f), 0.08f), Rect(vec2(0.22f, 0.13f), vec2(0.22f, 0.04f), 0.03f)));
    // The ears and the wing tips at the shoulders come in pairs with x negated; keep both sides in
    // step.
    portrait("bat", Rgb(140, 110, 190), Rgb(75, 58, 102),
             Union(Union(Triangle(vec2(-0.28f, 0.1f), vec2(-0.08f, 0.22f), vec2(-0.26f, 0.52f)),
                         Triangle(vec2(0.28f, 0.1f), vec2(0.08f, 0.22f), vec2(0.26f, 0.52f))),
                   Union(Triangle(vec2(-0.3f, -0.4f), vec2(-0.7f, -0.1f), vec2(-0.62f, -0.52f)),
                         Triangle(vec2(0.3f, -0.4f), vec2(0.7f, -0.1f), vec2(0.62f, -0.52f)))));
    portrait("druid", Rgb(120, 200, 120), Rgb(50, 120, 60),
             Cut(Poly({vec2(-0.4f, -0.2f), vec2(0.4f, -0.2f), vec2(0.0f, 0.62f)}, 0.04f), Disc(vec2(0, -0.06f), 0.24f)));
    portrait("knight", Rgb(200, 208, 220), Rgb(110, 118, 130),
             Union(Cut(Rect(vec2(0, 0.06f), vec2(0.34f, 0.34f), 0.14f), Rect(vec2(0, 0.0f), vec2(0.24f, 0.03f))),
                   Seg(vec2(0, 0.4f), vec2(0.06f, 0.6f), 0.05f)));
    portrait("werewolf", Rgb(180, 140, 100), Rgb(106, 76, 51),
             Union(Union(Triangle(vec2(-0.3f, 0.1f), vec2(-0.06f, 0.22f), vec2(-0.22f, 0.56f)),
                         Triangle(vec2(0.3f, 0.1f), vec2(0.06f, 0.22f), vec2(0.22f, 0.56f))),
                   Rect(vec2(0, -0.18f), vec2(0.14f, 0.12f), 0.08f)));
    portrait("wizard", Rgb(110, 130, 230), Rgb(45, 61, 148),
             Union(Poly({vec2(-0.42f, 0.16f), vec2(0.42f, 0.16f), vec2(0.1f, 0.72f)}, 0.03f),
                   Rect(vec2(0, 0.17f), vec2(0.46f, 0.05f), 0.04f)));
}

// The font is needed only for the badge; the other pictures here are made of shapes alone.
void MenuPictures(const std::string& out, const std::string& font) {
    // A neutral pill that an Image's colour tints (the worlds' name plates).
    ButtonBackground(out + "button_white.png", Rgb(255, 255, 255), Rgb(200, 204, 220));
    // The colours are written out for each icon. This pair is the same as that of the green button
    // and the jump and next icons in main, so a new shade has to be changed in every place.
    Icon(out + "icon_play.png", Rgb(130, 230, 120), Rgb(40, 170, 70), PlayGlyph());
    Icon(out + "icon_back.png", Rgb(130, 190, 255), Rgb(50, 110, 230), BackGlyph());
    Icon(out + "icon_character.png", Rgb(255, 140, 160), Rgb(220, 50, 90), PersonGlyph());
    Icon(out + "icon_spells.png", Rgb(210, 170, 255), Rgb(120, 80, 210), WandGlyph());
    Icon(out + "icon_battle.png", Rgb(255, 170, 90), Rgb(225, 70, 40), SwordsGlyph());
    Icon(out + "icon_help.png", Rgb(120, 230, 230), Rgb(30, 150, 170), QuestionGlyph());
    Icon(out + "icon_advert.png", Rgb(255, 230, 110), Rgb(235, 160, 20), AdvertGlyph());
    LevelTile(out + "level_open.png", Rgb(120, 200, 255), Rgb(40, 110, 230), false);
    // The locked face differs in two ways: greyer colours and the small lock that the flag adds.
    LevelTile(out + "level_locked.png", Rgb(190, 190, 205), Rgb(120, 122, 145), true);
    LevelTile(out + "battle_tile.png", Rgb(255, 150, 110), Rgb(200, 50, 60), false);
    SoonBadge(out + "badge_soon.png", font);
    WorldPictures(out);
    Portraits(out);
}

}  // namespace

// Takes the assets folder as its single argument and answers anything else with the usage line and
// exit code 2. The textures folder must already exist, as writing a PNG does not create folders.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: texgen <assets dir>\n");
        return 2;
    }
    std::string assets = argv[1];
    std::string out = assets + "/textures/";
    std::string font = assets + "/fonts/DejaVuSans-Bold.ttf";

    StarPicture(out + "star_yellow.png", kGold);
    StarPicture(out + "star_blue.png", kBlue);
    StarPicture(out + "star_empty.png", kEmpty);
    // Writes stars_0.png to stars_3.png, exactly the range RatingPicture accepts.
    for (int n = 0; n <= 3; ++n) RatingPicture(out + "stars_" + std::to_string(n) + ".png", n);

    Icon(out + "icon_jump.png", Rgb(130, 230, 120), Rgb(40, 170, 70), JumpGlyph());
    Icon(out + "icon_revive.png", Rgb(255, 140, 160), Rgb(220, 50, 90), ReviveGlyph());
    Icon(out + "icon_reload.png", Rgb(255, 200, 100), Rgb(240, 120, 30), ReloadGlyph());
    Icon(out + "icon_next.png", Rgb(130, 230, 120), Rgb(40, 170, 70), NextGlyph());
    Icon(out + "icon_home.png", Rgb(130, 190, 255), Rgb(50, 110, 230), HomeGlyph());
    Icon(out + "icon_perspective.png", Rgb(120, 230, 230), Rgb(30, 150, 170), PerspectiveGlyph());
    Icon(out + "icon_pause.png", Rgb(130, 190, 255), Rgb(50, 110, 230), PauseGlyph());
    Icon(out + "icon_rate.png", Rgb(200, 150, 255), Rgb(120, 70, 220), RateGlyph());

    Icon(out + "spell_basic.png", Rgb(210, 170, 255), Rgb(120, 80, 210), OrbGlyph());
    Icon(out + "spell_fire.png", Rgb(255, 170, 90), Rgb(225, 70, 40), FlameGlyph());
    Icon(out + "spell_ice.png", Rgb(170, 230, 255), Rgb(60, 150, 230), SnowGlyph());
    Icon(out + "spell_poison.png", Rgb(180, 240, 120), Rgb(70, 170, 60), DropGlyph());
    Icon(out + "spell_thunder.png", Rgb(255, 230, 110), Rgb(235, 160, 20), BoltGlyph());
    // The star spells differ in the number of points and in the notch depth: a higher second value
    // means shallower notches, from 0.45 with five points to 0.6 with eight.
    Icon(out + "spell_z1.png", Rgb(255, 150, 230), Rgb(200, 40, 160), StarGlyph(5, 0.45f));
    Icon(out + "spell_z2.png", Rgb(150, 255, 220), Rgb(30, 170, 140), StarGlyph(6, 0.55f));
    Icon(out + "spell_z3.png", Rgb(255, 250, 250), Rgb(120, 120, 150), StarGlyph(8, 0.6f));
    Icon(out + "icon_cast.png", Rgb(255, 190, 120), Rgb(230, 90, 50), CastGlyph());
    Icon(out + "icon_spell_select.png", Rgb(210, 170, 255), Rgb(120, 80, 210), SpellsGlyph());
    Icon(out + "icon_heart.png", Rgb(255, 140, 160), Rgb(220, 50, 90), HeartGlyph());

    JoystickBase(out + "joystick_base.png");
    JoystickKnob(out + "joystick_knob.png");
    Panel(out + "panel.png");
    PleaseWait(out + "please_wait.png", font);
    ButtonBackground(out + "button_green.png", Rgb(130, 230, 120), Rgb(40, 170, 70));
    ButtonBackground(out + "button_blue.png", Rgb(130, 190, 255), Rgb(50, 110, 230));
    ButtonBackground(out + "button_orange.png", Rgb(255, 200, 100), Rgb(240, 120, 30));
    ButtonBackground(out + "button_red.png", Rgb(255, 140, 160), Rgb(220, 50, 90));
    MenuPictures(out, font);
    std::printf("texgen: pictures written to %s\n", out.c_str());
    return 0;
}
