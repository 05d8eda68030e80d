/*
 * Paints signed-distance shapes into a float RGBA picture and saves it as PNG. Fill samples the
 * shape at each pixel centre, turns the distance into coverage, scales the paint's alpha by it and
 * passes the pixel to Blend, so later fills lie over earlier ones. The combinators wrap one Shape
 * in another and nothing is evaluated until Fill asks for a point.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace texgen {

Canvas::Canvas(int width, int height) : w_(width), h_(height), px_(static_cast<size_t>(width) * height, vec4(0.0f)) {}

void Canvas::Blend(int x, int y, vec4 c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || c.w <= 0.0f) return;
    vec4& d = px_[static_cast<size_t>(y) * w_ + x];
    // Straight-alpha "over": white at 0.5 on black at 0.5 gives alpha 0.75 and grey 0.667.
    // Dividing by a undoes the weighting, so clear pixels don't darken edges.
    float a = c.w + d.w * (1.0f - c.w);
    vec3 rgb = a > 0.0f ? (vec3(c) * c.w + vec3(d) * d.w * (1.0f - c.w)) / a : vec3(0.0f);
    d = vec4(rgb, a);
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float soften) {
    float pixel = Pixel();
    float edge = pixel + soften;
    float aspect = static_cast<float>(w_) / static_cast<float>(h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            vec2 p(((static_cast<float>(x) + 0.5f) / static_cast<float>(w_) * 2.0f - 1.0f) * aspect,
                   1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(h_) * 2.0f);
            float d = shape(p);
            // A point on the outline gets 0.5; half an edge width inside gives 1, half outside 0.
            float cover = std::clamp(0.5f - d / edge, 0.0f, 1.0f);
            if (soften > 0.0f) cover = cover * cover * (3.0f - 2.0f * cover);
            if (cover <= 0.0f) continue;
            vec4 c = paint(p);
            c.w *= cover;
            Blend(x, y, c);
        }
}

bool Canvas::WritePng(const std::string& path) const {
    std::vector<unsigned char> bytes(px_.size() * 4);
    for (size_t i = 0; i < px_.size(); ++i)
        for (int k = 0; k < 4; ++k)
            bytes[i * 4 + k] = static_cast<unsigned char>(std::lround(std::clamp(px_[i][k], 0.0f, 1.0f) * 255.0f));
    return stbi_write_png(path.c_str(), w_, h_, 4, bytes.data(), w_ * 4) != 0;
}

float Circle(vec2 p, float r) { return glm::length(p) - r; }

float Box(vec2 p, vec2 half, float round) {
    // The core shrinks by round and the last term adds it back, so half stays the outer size.
    vec2 q = glm::abs(p) - (half - vec2(round));
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - round;
}

float Segment(vec2 p, vec2 a, vec2 b, float r) {
    vec2 pa = p - a, ba = b - a;
    // Clamping keeps the nearest point between a and b, which gives round caps.
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

float Polygon(vec2 p, const std::vector<vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        vec2 e = v[j] - v[i], w = p - v[i];
        vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        // Each edge crossed by a ray towards +x flips the sign, so either winding and concave
        // outlines work.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float Heart(vec2 p) {
    // A heart with its dip at (0, 1) and its point at the origin.
    p.x = std::abs(p.x);
    auto dot2 = [](vec2 v) { return glm::dot(v, v); };
    // Above this diagonal the nearest edge is the lobe, a circle around (0.25, 0.75).
    if (p.y + p.x > 1.0f) return std::sqrt(dot2(p - vec2(0.25f, 0.75f))) - std::sqrt(2.0f) / 4.0f;
    return std::sqrt(std::min(dot2(p - vec2(0.0f, 1.0f)), dot2(p - 0.5f * std::max(p.x + p.y, 0.0f)))) *
           (p.x - p.y > 0.0f ? 1.0f : -1.0f);
}

std::vector<vec2> StarPoints(float outer, float inner, vec2 centre) {
    std::vector<vec2> v;
    for (int i = 0; i < 10; ++i) {
        // Starts straight up and steps 36 degrees, alternating outer and inner corners.
        float a = 3.14159265f * 0.5f + static_cast<float>(i) * 3.14159265f / 5.0f;
        float r = i % 2 == 0 ? outer : inner;
        v.push_back(centre + vec2(std::cos(a), std::sin(a)) * r);
    }
    return v;
}

Shape Move(Shape s, vec2 by) {
    return [s, by](vec2 p) { return s(p - by); };
}
Shape Scale(Shape s, float by) {
    // Multiplying back by the factor keeps true distances, so edges stay equally sharp at any
    // scale.
    return [s, by](vec2 p) { return s(p / by) * by; };
}
Shape Union(Shape a, Shape b) {
    return [a, b](vec2 p) { return std::min(a(p), b(p)); };
}
Shape Cut(Shape a, Shape b) {
    // Negating b swaps its inside and outside; max then intersects.
    return [a, b](vec2 p) { return std::max(a(p), -b(p)); };
}
Shape Outline(Shape s, float half) {
    return [s, half](vec2 p) { return std::abs(s(p)) - half; };
}
Shape Grow(Shape s, float by) {
    return [s, by](vec2 p) { return s(p) - by; };
}

Paint Vertical(vec4 top, vec4 bottom, float y0, float y1) {
    return [=](vec2 p) { return glm::mix(bottom, top, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

}  // namespace texgen
