// The boss-battle screen's tiles: each battle's own picture, the enemy it
// holds under its arena's sky (the boss, grander battle by battle, or the
// minions that come at once in its waves), and its number on a gold badge.
#include <algorithm>
#include <cmath>
#include <utility>
#include <string>
#include <vector>

#include "pictures.h"

namespace texgen {

namespace {

Shape Disc(vec2 at, float r) {
    return [at, r](vec2 p) { return Circle(p - at, r); };
}
Shape Rect(vec2 at, vec2 half, float round = 0.0f) {
    return [at, half, round](vec2 p) { return Box(p - at, half, round); };
}
Shape Seg(vec2 a, vec2 b, float r) {
    return [a, b, r](vec2 p) { return Segment(p, a, b, r); };
}
Shape Poly(std::vector<vec2> v, float round = 0.0f) {
    return [v, round](vec2 p) { return Polygon(p, v) - round; };
}

const vec4 kShade(0.05f, 0.05f, 0.18f, 0.4f);

// Paints on a canvas only within a shape (the tile's face).
class Within {
public:
    Within(Canvas& c, Shape face) : c_(c), face_(std::move(face)) {}
    void Fill(const Shape& s, const Paint& paint, float soften = 0.0f) { c_.Fill(Clip(s), paint, soften); }
    void Fill(const Shape& s, vec4 color, float soften = 0.0f) { c_.Fill(Clip(s), color, soften); }

private:
    Shape Clip(const Shape& s) const {
        return [face = face_, s](vec2 p) { return std::max(face(p), s(p)); };
    }
    Canvas& c_;
    Shape face_;
};

// The boss as the arena shows it: purple, horned, with glowing eyes and its
// staff; flames behind it, then a crown, come with the stronger battles.
void Boss(Within& c, int grandeur) {
    const vec4 skin = Rgb(90, 58, 138), dark = Rgb(46, 29, 74), light = Rgb(122, 90, 168);
    const vec4 bone = Rgb(232, 220, 192), glow = Rgb(255, 90, 42);
    if (grandeur >= 1) {
        // Flames rising behind it.
        for (int i = 0; i < 5; ++i) {
            float x = -0.62f + 0.31f * static_cast<float>(i);
            float h = (i % 2 == 0) ? 0.95f : 0.75f;
            c.Fill(Teardrop(vec2(x, -0.2f + 0.3f * h), 0.34f * h, 0.0f), Rgb(255, 120, 30, 0.85f));
            c.Fill(Teardrop(vec2(x, -0.25f + 0.25f * h), 0.2f * h, 0.0f), Rgb(255, 200, 70, 0.9f));
        }
    }
    Shape shoulders = Rect(vec2(0, -0.7f), vec2(0.7f, 0.32f), 0.28f);
    c.Fill(Move(shoulders, vec2(0, -0.04f)), kShade, 0.05f);
    c.Fill(shoulders, Vertical(skin, dark, -1.0f, -0.4f));
    c.Fill(Rect(vec2(0, -0.72f), vec2(0.34f, 0.22f), 0.2f), light);
    // The staff over its right shoulder, its gem alight.
    c.Fill(Seg(vec2(0.62f, -0.95f), vec2(0.86f, 0.2f), 0.05f), Rgb(106, 74, 42));
    c.Fill(Poly({vec2(0.86f, 0.44f), vec2(0.98f, 0.24f), vec2(0.86f, 0.04f), vec2(0.74f, 0.24f)}), glow, 0.0f);
    if (grandeur >= 1) c.Fill(Disc(vec2(0.86f, 0.24f), 0.22f), Rgb(255, 160, 60, 0.5f), 0.14f);
    // Horns, head, eyes, mouth.
    for (float side : {-1.0f, 1.0f}) {
        Shape horn = Poly({vec2(0.2f * side, 0.3f), vec2(0.42f * side, 0.18f), vec2(0.58f * side, 0.82f)}, 0.02f);
        c.Fill(horn, bone);
    }
    Shape head = Disc(vec2(0, 0.02f), 0.44f);
    c.Fill(Move(head, vec2(0, -0.04f)), kShade, 0.05f);
    c.Fill(head, Vertical(light, skin, -0.4f, 0.4f));
    for (float side : {-1.0f, 1.0f}) {
        c.Fill(Disc(vec2(0.16f * side, 0.06f), 0.16f), Rgb(255, 90, 42, 0.45f), 0.1f);
        c.Fill(Disc(vec2(0.16f * side, 0.06f), 0.08f), glow);
        c.Fill(Disc(vec2(0.16f * side, 0.08f), 0.03f), Rgb(255, 230, 170));
    }
    c.Fill(Poly({vec2(-0.16f, -0.18f), vec2(0.16f, -0.18f), vec2(0.0f, -0.26f)}, 0.02f), dark);
    if (grandeur >= 2) {
        // A crown between the horns.
        Shape crown = Poly({vec2(-0.26f, 0.36f), vec2(0.26f, 0.36f), vec2(0.3f, 0.62f), vec2(0.14f, 0.48f),
                            vec2(0.0f, 0.66f), vec2(-0.14f, 0.48f), vec2(-0.3f, 0.62f)}, 0.015f);
        c.Fill(crown, Vertical(Rgb(255, 236, 120), Rgb(235, 160, 20), 0.36f, 0.66f));
        c.Fill(Disc(vec2(0, 0.44f), 0.045f), Rgb(220, 40, 90));
    }
}

// One hooded imp with teal eyes and an orb, standing at `at`, `s` tall.
void Minion(Within& c, vec2 at, float s) {
    auto p = [at, s](float x, float y) { return at + vec2(x, y) * s; };
    Shape cloak = Poly({p(-0.34f, -0.5f), p(0.34f, -0.5f), p(0.0f, 0.32f)}, 0.04f * s);
    c.Fill(Move(cloak, vec2(0, -0.03f)), kShade, 0.04f);
    c.Fill(cloak, Vertical(Rgb(74, 54, 112), Rgb(40, 28, 66), at.y - 0.5f * s, at.y + 0.3f * s));
    for (float side : {-1.0f, 1.0f})
        c.Fill(Poly({p(0.08f * side, 0.42f), p(0.2f * side, 0.36f), p(0.24f * side, 0.62f)}, 0.01f * s),
               Rgb(216, 200, 168));
    c.Fill(Disc(p(0, 0.3f), 0.2f * s), Rgb(106, 74, 160));
    for (float side : {-1.0f, 1.0f}) {
        c.Fill(Disc(p(0.08f * side, 0.32f), 0.07f * s), Rgb(122, 255, 216, 0.4f), 0.05f * s);
        c.Fill(Disc(p(0.08f * side, 0.32f), 0.035f * s), Rgb(122, 255, 216));
    }
    c.Fill(Disc(p(0.3f, -0.12f), 0.16f * s), Rgb(122, 255, 216, 0.35f), 0.08f * s);
    c.Fill(Disc(p(0.3f, -0.12f), 0.08f * s), Rgb(180, 255, 236));
}

// `count` minions in two rows, the back row smaller.
void Minions(Within& c, int count) {
    const int back = count / 2, front = count - back;
    for (int i = 0; i < back; ++i) {
        float x = (static_cast<float>(i) - 0.5f * static_cast<float>(back - 1)) * 0.5f;
        Minion(c, vec2(x, 0.22f), 0.62f);
    }
    for (int i = 0; i < front; ++i) {
        float x = (static_cast<float>(i) - 0.5f * static_cast<float>(front - 1)) * 0.56f;
        Minion(c, vec2(x, -0.32f), 0.82f);
    }
}

}  // namespace

void BattleTile(const std::string& path, const std::string& font, const BattleLook& look) {
    Canvas c(304, 240);  // x in -1.27..1.27, like the 240x190 button
    const float half = static_cast<float>(c.Width()) / static_cast<float>(c.Height());
    Shape tile = [half](vec2 p) { return Box(p, vec2(half - 0.06f, 0.92f), 0.26f); };
    c.Fill(Move(tile, vec2(0, -0.06f)), vec4(0.05f, 0.05f, 0.18f, 0.45f), 0.06f);
    c.Fill(tile, look.rim);
    Shape inner = Grow(tile, -0.06f);
    c.Fill(inner, Vertical(look.skyTop, look.skyBottom, -0.9f, 0.9f));
    // Shapes clipped to the tile.
    auto clip = [inner](Shape s) { return [inner, s](vec2 p) { return std::max(inner(p), s(p)); }; };
    // The arena's floor.
    c.Fill(clip([](vec2 p) { return p.y + 0.42f; }), Vertical(look.floor, look.floor * vec4(0.7f, 0.7f, 0.7f, 1.0f), -1.0f, -0.42f));
    Within face(c, inner);
    if (look.minions > 0)
        Minions(face, look.minions);
    else
        Boss(face, look.grandeur);
    // The name's band at the bottom, so the white "Battle N" label reads.
    c.Fill(clip([](vec2 p) { return p.y + 0.5f; }), vec4(0.05f, 0.04f, 0.16f, 0.55f));
    c.Fill(Outline(inner, 0.012f), vec4(1, 1, 1, 0.45f));
    // The number on a gold badge at the top left.
    const vec2 badge(-half + 0.3f, 0.66f);
    c.Fill(Disc(badge + vec2(0, -0.03f), 0.24f), kShade, 0.04f);
    c.Fill(Disc(badge, 0.24f), Rgb(170, 90, 10));
    c.Fill(Disc(badge, 0.2f), Vertical(Rgb(255, 236, 120), Rgb(240, 150, 20), 0.46f, 0.86f));
    const float px = static_cast<float>(c.Height()) * 0.5f;
    const vec2 at((badge.x + half) * px, (1.0f - badge.y) * px);
    const std::string number = std::to_string(look.number);
    Text(c, font, number, 44.0f, at + vec2(1, 2), vec4(0.35f, 0.15f, 0.0f, 0.45f));
    Text(c, font, number, 44.0f, at, vec4(1, 1, 1, 1));
    c.WritePng(path);
}

}  // namespace texgen
