// The glyphs of the round icons: the HUD's buttons and the spells.
#include <cmath>
#include <vector>

#include "pictures.h"

namespace texgen {

// --- round icons: a coloured disc with a white glyph


Shape Triangle(vec2 a, vec2 b, vec2 c, float round) {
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

// A star of `points` points, for the three Z spells.
Shape StarGlyph(int points, float inner) {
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
    return Union(wand, [spark](vec2 p) { return spark((p - vec2(0.26f, 0.26f)) / 0.55f) * 0.55f; });
}

// The spell-select button: three small orbs in a fan.
Shape SpellsGlyph() {
    return [](vec2 p) {
        float d = 1e9f;
        for (int i = 0; i < 3; ++i) {
            const float a = kPi * (0.25f + 0.25f * static_cast<float>(i));
            d = std::min(d, Circle(p - vec2(std::cos(a), std::sin(a)) * 0.32f + vec2(0, 0.12f), 0.17f));
        }
        return std::min(d, Segment(p, vec2(-0.3f, -0.42f), vec2(0.3f, -0.42f), 0.06f));
    };
}

Shape HeartGlyph() {
    return [](vec2 p) { return Heart((p - vec2(0, -0.5f)) / 1.05f) * 1.05f; };
}

}  // namespace texgen
