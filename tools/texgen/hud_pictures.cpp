// The HUD's pictures: stars and rating pictures, the round icons, the
// joystick, panels, buttons and the text drawn with the game's font.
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

#include "pictures.h"

namespace texgen {

// --- stars

const StarColors kGold{Rgb(255, 236, 120), Rgb(255, 170, 30), Rgb(196, 104, 18)};
const StarColors kBlue{Rgb(140, 215, 255), Rgb(40, 120, 235), Rgb(24, 66, 160)};
const StarColors kEmpty{Rgb(200, 204, 222), Rgb(150, 154, 180), Rgb(104, 108, 138)};

namespace {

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

}  // namespace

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

}  // namespace texgen
