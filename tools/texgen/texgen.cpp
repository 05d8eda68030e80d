// texgen: draws every picture of assets/textures/ from shapes, so the
// pictures can be changed by editing a recipe here and running the tool.
#include <cmath>
#include <cstdio>
#include <fstream>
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

vec4 Rgb(int r, int g, int b, float a = 1.0f) { return vec4(r / 255.0f, g / 255.0f, b / 255.0f, a); }

// --- stars

struct StarColors {
    vec4 light, dark, rim;
};
const StarColors kGold{Rgb(255, 236, 120), Rgb(255, 170, 30), Rgb(196, 104, 18)};
const StarColors kBlue{Rgb(140, 215, 255), Rgb(40, 120, 235), Rgb(24, 66, 160)};
const StarColors kEmpty{Rgb(200, 204, 222), Rgb(150, 154, 180), Rgb(104, 108, 138)};

void Star(Canvas& c, vec2 centre, float size, const StarColors& k) {
    auto pts = StarPoints(size * 0.9f, size * 0.45f, centre);
    Shape star = Grow([pts](vec2 p) { return Polygon(p, pts); }, -size * 0.06f);
    star = Grow(star, size * 0.06f);  // rounds the points
    c.Fill(Move(star, vec2(0, -size * 0.07f)), vec4(0.1f, 0.08f, 0.2f, 0.35f), size * 0.08f);
    c.Fill(star, k.rim);
    Paint body = Vertical(k.light, k.dark, centre.y - size * 0.8f, centre.y + size * 0.6f);
    c.Fill(Grow(star, -size * 0.075f), body);
    // A shine on the upper left arm.
    auto shine = StarPoints(size * 0.52f, size * 0.26f, centre + vec2(-size * 0.08f, size * 0.14f));
    Shape gloss = Cut([shine](vec2 p) { return Polygon(p, shine); }, Move([size](vec2 p) { return Circle(p, size * 0.6f); },
                                                                          centre + vec2(size * 0.25f, -size * 0.35f)));
    c.Fill(gloss, vec4(1, 1, 1, 0.35f));
}

void StarPicture(const std::string& path, const StarColors& k) {
    Canvas c(256, 256);
    Star(c, vec2(0, 0.04f), 1.0f, k);
    c.WritePng(path);
}

void RatingPicture(const std::string& path, int stars) {
    Canvas c(512, 192);  // shape space x in -2.67..2.67
    const vec2 at[3] = {vec2(-1.55f, -0.12f), vec2(0.0f, 0.08f), vec2(1.55f, -0.12f)};
    const float size[3] = {0.72f, 0.9f, 0.72f};
    // The same places the win panel and the menu light: one star the middle,
    // two the outer pair, three all of them.
    static constexpr bool kLit[4][3] = {{false, false, false}, {false, true, false}, {true, false, true},
                                        {true, true, true}};
    for (int i = 0; i < 3; ++i) Star(c, at[i], size[i], kLit[stars][i] ? kGold : kEmpty);
    c.WritePng(path);
}

// --- round icons: a coloured disc with a white glyph

void Icon(const std::string& path, vec4 top, vec4 bottom, const Shape& glyph) {
    Canvas c(256, 256);
    Shape disc = [](vec2 p) { return Circle(p, 0.9f); };
    c.Fill(Move(disc, vec2(0, -0.06f)), vec4(0.08f, 0.08f, 0.2f, 0.4f), 0.08f);
    c.Fill(disc, bottom * vec4(0.7f, 0.7f, 0.7f, 1.0f));
    c.Fill(Grow(disc, -0.06f), Vertical(top, bottom, -0.85f, 0.85f));
    // Soft top highlight.
    c.Fill(Cut(Grow(disc, -0.1f), Move(disc, vec2(0, -0.3f))), vec4(1, 1, 1, 0.18f));
    c.Fill(Move(glyph, vec2(0, -0.05f)), vec4(0.1f, 0.1f, 0.25f, 0.3f), 0.04f);
    c.Fill(glyph, vec4(1, 1, 1, 1));
    c.WritePng(path);
}

Shape Triangle(vec2 a, vec2 b, vec2 c, float round = 0.0f) {
    std::vector<vec2> v{a, b, c};
    return [v, round](vec2 p) { return Polygon(p, v) - round; };
}

Shape JumpGlyph() {
    Shape shaft = [](vec2 p) { return Segment(p, vec2(0, -0.25f), vec2(0, 0.15f), 0.12f); };
    Shape head = Triangle(vec2(-0.36f, 0.1f), vec2(0.36f, 0.1f), vec2(0, 0.5f), 0.05f);
    Shape ground = [](vec2 p) { return Segment(p, vec2(-0.38f, -0.5f), vec2(0.38f, -0.5f), 0.07f); };
    return Union(Union(shaft, head), ground);
}

Shape ReviveGlyph() {
    Shape heart = [](vec2 p) { return Heart((p - vec2(0, -0.5f)) / 0.95f) * 0.95f; };
    Shape plus = Union([](vec2 p) { return Segment(p, vec2(0, -0.05f), vec2(0, 0.31f), 0.07f); },
                       [](vec2 p) { return Segment(p, vec2(-0.18f, 0.13f), vec2(0.18f, 0.13f), 0.07f); });
    return Cut(heart, plus);
}

Shape ReloadGlyph() {
    Shape arc = [](vec2 p) {
        float a = std::atan2(p.y, p.x);  // the gap sits at the upper right
        float ring = std::abs(glm::length(p) - 0.42f) - 0.1f;
        float gapStart = 0.15f, gapEnd = 1.05f;
        if (a > gapStart && a < gapEnd) {
            vec2 e1 = vec2(std::cos(gapStart), std::sin(gapStart)) * 0.42f;
            vec2 e2 = vec2(std::cos(gapEnd), std::sin(gapEnd)) * 0.42f;
            return std::min(glm::length(p - e1), glm::length(p - e2)) - 0.1f;
        }
        return ring;
    };
    vec2 tip = vec2(std::cos(1.05f), std::sin(1.05f)) * 0.42f;
    Shape head = Triangle(tip + vec2(-0.02f, 0.24f), tip + vec2(0.04f, -0.24f), tip + vec2(0.3f, 0.08f), 0.03f);
    return Union(arc, head);
}

Shape NextGlyph() {
    return Union(Triangle(vec2(-0.34f, 0.38f), vec2(-0.34f, -0.38f), vec2(0.12f, 0.0f), 0.05f),
                 Triangle(vec2(0.04f, 0.38f), vec2(0.04f, -0.38f), vec2(0.5f, 0.0f), 0.05f));
}

Shape HomeGlyph() {
    Shape roof = Triangle(vec2(-0.56f, 0.02f), vec2(0.56f, 0.02f), vec2(0, 0.52f), 0.04f);
    Shape body = [](vec2 p) { return Box(p - vec2(0, -0.22f), vec2(0.36f, 0.3f), 0.04f); };
    Shape door = [](vec2 p) { return Box(p - vec2(0, -0.35f), vec2(0.1f, 0.19f), 0.04f); };
    return Cut(Union(roof, body), door);
}

Shape PerspectiveGlyph() {
    // A cube seen from a corner, drawn as lines.
    const vec2 c(0, -0.02f);
    vec2 v[6];
    for (int i = 0; i < 6; ++i) {
        float a = kPi * 0.5f + static_cast<float>(i) * kPi / 3.0f;
        v[i] = c + vec2(std::cos(a), std::sin(a)) * 0.5f;
    }
    return [=](vec2 p) {
        float d = 1e9f;
        for (int i = 0; i < 6; ++i) d = std::min(d, Segment(p, v[i], v[(i + 1) % 6], 0.055f));
        for (int i : {1, 3, 5}) d = std::min(d, Segment(p, c, v[i] + (c - v[i]) * 0.0f, 0.055f));
        return d;
    };
}

Shape PauseGlyph() {
    return Union([](vec2 p) { return Box(p - vec2(-0.18f, 0), vec2(0.11f, 0.38f), 0.06f); },
                 [](vec2 p) { return Box(p - vec2(0.18f, 0), vec2(0.11f, 0.38f), 0.06f); });
}

Shape RateGlyph() {
    auto pts = StarPoints(0.52f, 0.24f, vec2(0, -0.02f));
    return [pts](vec2 p) { return Polygon(p, pts) - 0.03f; };
}

// --- spell icons

// A teardrop with its round end at `at`, `size` across, pointing up and
// leaning by `lean` (x offset of the point).
Shape Teardrop(vec2 at, float size, float lean) {
    return [=](vec2 p) {
        float body = Circle(p - at, size * 0.5f);
        float tip = Polygon(p, {at + vec2(-size * 0.47f, size * 0.18f), at + vec2(size * 0.47f, size * 0.18f),
                                at + vec2(lean, size * 1.15f)});
        return std::min(body, tip - size * 0.03f);
    };
}

Shape FlameGlyph() {
    Shape flame = Union(Teardrop(vec2(0, -0.22f), 0.62f, 0.06f),
                        Union(Teardrop(vec2(-0.25f, -0.26f), 0.32f, -0.12f), Teardrop(vec2(0.26f, -0.28f), 0.3f, 0.1f)));
    return Cut(flame, Teardrop(vec2(0.0f, -0.34f), 0.26f, 0.03f));
}

Shape SnowGlyph() {
    return [](vec2 p) {
        float d = 1e9f;
        for (int i = 0; i < 3; ++i) {
            float a = static_cast<float>(i) * kPi / 3.0f + kPi * 0.5f;
            vec2 dir(std::cos(a), std::sin(a));
            d = std::min(d, Segment(p, -dir * 0.55f, dir * 0.55f, 0.06f));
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
        float tip = Polygon(p, {vec2(-0.29f, -0.05f), vec2(0.29f, -0.05f), vec2(0, 0.54f)});
        return std::min(body, tip - 0.02f);
    };
    Shape bubble = [](vec2 p) { return Circle(p - vec2(0.1f, -0.22f), 0.09f); };
    return Cut(drop, bubble);
}

Shape BoltGlyph() {
    std::vector<vec2> v{vec2(0.12f, 0.58f), vec2(-0.3f, -0.04f), vec2(-0.02f, -0.04f),
                        vec2(-0.14f, -0.58f), vec2(0.3f, 0.1f),  vec2(0.02f, 0.1f)};
    return [v](vec2 p) { return Polygon(p, v) - 0.02f; };
}

Shape OrbGlyph() {
    return Cut([](vec2 p) { return Circle(p, 0.36f); }, [](vec2 p) { return Circle(p - vec2(-0.12f, 0.12f), 0.1f); });
}

// --- joystick, panels, buttons

void JoystickBase(const std::string& path) {
    Canvas c(256, 256);
    Shape disc = [](vec2 p) { return Circle(p, 0.94f); };
    c.Fill(disc, Rgb(20, 26, 60, 0.32f));
    c.Fill(Outline(disc, 0.025f), Rgb(255, 255, 255, 0.7f));
    c.Fill(Outline([](vec2 p) { return Circle(p, 0.62f); }, 0.012f), Rgb(255, 255, 255, 0.3f));
    // Four direction marks.
    for (int i = 0; i < 4; ++i) {
        float a = static_cast<float>(i) * kPi * 0.5f;
        vec2 d(std::cos(a), std::sin(a)), n(-d.y, d.x);
        c.Fill(Triangle(d * 0.86f, d * 0.74f + n * 0.08f, d * 0.74f - n * 0.08f, 0.01f), Rgb(255, 255, 255, 0.6f));
    }
    c.WritePng(path);
}

void JoystickKnob(const std::string& path) {
    Canvas c(256, 256);
    Shape disc = [](vec2 p) { return Circle(p, 0.86f); };
    c.Fill(Move(disc, vec2(0, -0.07f)), vec4(0.05f, 0.05f, 0.15f, 0.4f), 0.1f);
    c.Fill(disc, Rgb(170, 180, 215));
    c.Fill(Grow(disc, -0.06f), Vertical(Rgb(255, 255, 255), Rgb(200, 208, 236), -0.8f, 0.8f));
    c.Fill(Outline([](vec2 p) { return Circle(p, 0.5f); }, 0.02f), Rgb(150, 160, 200, 0.6f));
    c.Fill(Cut(Grow(disc, -0.16f), Move(disc, vec2(0.0f, -0.28f))), vec4(1, 1, 1, 0.45f));
    c.WritePng(path);
}

void Panel(const std::string& path) {
    Canvas c(512, 512);
    Shape card = [](vec2 p) { return Box(p, vec2(0.94f), 0.16f); };
    c.Fill(Move(card, vec2(0, -0.03f)), vec4(0.05f, 0.05f, 0.18f, 0.35f), 0.05f);
    c.Fill(card, Rgb(122, 110, 200));
    c.Fill(Grow(card, -0.035f), Vertical(Rgb(255, 252, 255), Rgb(232, 230, 250)));
    c.Fill(Outline(Grow(card, -0.07f), 0.004f), Rgb(122, 110, 200, 0.35f));
    c.WritePng(path);
}

void ButtonBackground(const std::string& path, vec4 top, vec4 bottom) {
    Canvas c(384, 128);  // x in -3..3
    Shape pill = [](vec2 p) { return Box(p, vec2(2.9f, 0.86f), 0.6f); };
    c.Fill(Move(pill, vec2(0, -0.1f)), vec4(0.05f, 0.05f, 0.18f, 0.4f), 0.06f);
    c.Fill(pill, bottom * vec4(0.72f, 0.72f, 0.72f, 1.0f));
    c.Fill(Grow(pill, -0.08f), Vertical(top, bottom, -0.8f, 0.8f));
    c.Fill(Cut(Grow(pill, -0.14f), Move(pill, vec2(0, -0.5f))), vec4(1, 1, 1, 0.2f));
    c.WritePng(path);
}

// Text with the game's font onto a canvas, centred at `centre` (pixels).
void Text(Canvas& c, const std::string& fontFile, const std::string& text, float pixelHeight, vec2 centre, vec4 color) {
    std::ifstream in(fontFile, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo font;
    if (data.empty() || !stbtt_InitFont(&font, data.data(), 0)) {
        std::fprintf(stderr, "texgen: cannot read the font %s\n", fontFile.c_str());
        return;
    }
    float scale = stbtt_ScaleForPixelHeight(&font, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    float width = 0.0f;
    for (char ch : text) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font, ch, &advance, &bearing);
        width += advance * scale;
    }
    float x = centre.x - width * 0.5f;
    float baseline = centre.y + (ascent + descent) * scale * 0.5f;
    for (char ch : text) {
        int advance = 0, bearing = 0, x0, y0, x1, y1;
        stbtt_GetCodepointHMetrics(&font, ch, &advance, &bearing);
        stbtt_GetCodepointBitmapBox(&font, ch, scale, scale, &x0, &y0, &x1, &y1);
        int w = x1 - x0, h = y1 - y0;
        if (w > 0 && h > 0) {
            std::vector<unsigned char> glyph(static_cast<size_t>(w) * h);
            stbtt_MakeCodepointBitmap(&font, glyph.data(), w, h, w, scale, scale, ch);
            int ox = static_cast<int>(std::lround(x)) + x0, oy = static_cast<int>(std::lround(baseline)) + y0;
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i) {
                    float a = glyph[static_cast<size_t>(j) * w + i] / 255.0f;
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
        float a = kPi * 0.5f - static_cast<float>(i) * kPi / 4.0f;
        vec2 at = vec2(-1.42f, 0.0f) + vec2(std::cos(a), std::sin(a)) * 0.3f;
        float r = 0.085f - 0.005f * i;
        c.Fill([at, r](vec2 p) { return Circle(p - at, r); }, vec4(1, 1, 1, 1.0f - 0.1f * i));
    }
    Text(c, fontFile, "Please wait...", 48.0f, vec2(306, 131), vec4(0.1f, 0.08f, 0.3f, 0.35f));
    Text(c, fontFile, "Please wait...", 48.0f, vec2(304, 128), vec4(1, 1, 1, 1));
    c.WritePng(path);
}

}  // namespace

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

    JoystickBase(out + "joystick_base.png");
    JoystickKnob(out + "joystick_knob.png");
    Panel(out + "panel.png");
    PleaseWait(out + "please_wait.png", font);
    ButtonBackground(out + "button_green.png", Rgb(130, 230, 120), Rgb(40, 170, 70));
    ButtonBackground(out + "button_blue.png", Rgb(130, 190, 255), Rgb(50, 110, 230));
    ButtonBackground(out + "button_orange.png", Rgb(255, 200, 100), Rgb(240, 120, 30));
    ButtonBackground(out + "button_red.png", Rgb(255, 140, 160), Rgb(220, 50, 90));
    std::printf("texgen: pictures written to %s\n", out.c_str());
    return 0;
}
