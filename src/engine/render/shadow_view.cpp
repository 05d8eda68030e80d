/*
 * Turns a camera slice and a light direction into the light's clip matrix, and tests boxes against
 * the result. Fit measures the slice along three light axes, narrows the two across the light by
 * the receivers, then settles the side, the texel size and the centre before writing the matrix.
 * CanShade reads that matrix and texel size, so it needs a fitted view. Nothing is stored between
 * calls: the caller passes the last side back in.
 */
#include "engine/render/shadow_view.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/render/view.h"

namespace engine {

bool ShadowView::CanShade(const Box& box, glm::vec3 eye, float distance) const {
    // A little more than the push, for rounding.
    const glm::vec3 margin(texelSize * kNormalPushTexels + 0.01f);
    // Clamping the eye to the box gives the box's nearest point to it, so an eye inside the box is
    // at distance 0.
    if (glm::distance(glm::clamp(eye, box.min, box.max), eye) >= distance + 0.01f) return false;
    return !Frustum(viewProjection).Outside(box.min - margin, box.max + margin);
}

ShadowView ShadowView::Fit(const Pose& eye, float fieldOfView, float aspect, float nearClip, float distance,
                            glm::vec3 travel, float casterReach, int mapSize, float lowest, float highest,
                           std::span<const Box> receivers, float lastSide) {
    ShadowView s;
    const float n = std::max(nearClip, 0.001f);
    const float f = std::max(distance, n + 0.01f);
    const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
    const float a = std::max(aspect, 0.01f);

    glm::vec3 l = glm::length(travel) > 1e-6f ? glm::normalize(travel) : glm::vec3(0.0f, -1.0f, 0.0f);
    // The helper must not be parallel to the light, or the cross product would vanish and
    // normalizing it would fail.
    glm::vec3 helper = std::abs(l.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    glm::vec3 x = glm::normalize(glm::cross(helper, l));
    glm::vec3 y = glm::cross(l, x);

    // The view's slice, cut to the heights that can be shaded: the corners of
    // a box cut by a slab are its corners inside the slab and the points
    // where its edges cross the slab's planes.
    glm::vec3 corner[8];
    for (int i = 0; i < 8; ++i) {
        float d = (i & 4) ? f : n;
        float sx = (i & 1) ? 1.0f : -1.0f, sy = (i & 2) ? 1.0f : -1.0f;
        corner[i] = eye.position + eye.rotation * glm::vec3(sx * d * tanHalf * a, sy * d * tanHalf, d);
    }
    glm::vec3 lo(1e30f), hi(-1e30f);
    auto take = [&](glm::vec3 p) {
        glm::vec3 q(glm::dot(p, x), glm::dot(p, y), glm::dot(p, l));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    };
    if (lowest <= highest) {
        for (const glm::vec3& c : corner)
            if (c.y >= lowest && c.y <= highest) take(c);
        for (int i = 0; i < 8; ++i)
            for (int bit : {1, 2, 4}) {
                int j = i | bit;
                // Setting a bit that is already set gives no new corner; skipping it visits each
                // of the 12 edges once.
                if (j == i) continue;
                const glm::vec3 &p = corner[i], &q = corner[j];
                for (float h : {lowest, highest}) {
                    // Both ends on one side, or one on the plane, which the corner test already
                    // took. What passes has p.y != q.y, so the division is sound.
                    if ((p.y - h) * (q.y - h) >= 0.0f) continue;
                    take(p + (q - p) * ((h - p.y) / (q.y - p.y)));
                }
            }
    }
    // Still inverted means no point was taken.
    if (lo.x > hi.x)
        for (const glm::vec3& c : corner) take(c);

    // Across the light, no wider than the surfaces that take shadows.
    if (!receivers.empty()) {
        glm::vec2 rlo(1e30f), rhi(-1e30f);
        for (const Box& b : receivers) {
            const glm::vec3 c = 0.5f * (b.min + b.max), e = 0.5f * (b.max - b.min);
            const glm::vec2 at(glm::dot(c, x), glm::dot(c, y));
            // Half the box's width along a light axis: its half extents weighted by the axis's
            // absolute components.
            const glm::vec2 half(glm::dot(e, glm::abs(x)), glm::dot(e, glm::abs(y)));
            rlo = glm::min(rlo, at - half);
            rhi = glm::max(rhi, at + half);
        }
        const glm::vec2 cutLo = glm::max(glm::vec2(lo), rlo), cutHi = glm::min(glm::vec2(hi), rhi);
        // With no overlap the slice's own bounds stay, so the side never comes from an inverted
        // range.
        if (cutLo.x < cutHi.x && cutLo.y < cutHi.y) {
            lo.x = cutLo.x;
            lo.y = cutLo.y;
            hi.x = cutHi.x;
            hi.y = cutHi.y;
        }
    }

    const int size = std::max(mapSize, 1);
    const float extent = std::max(hi.x - lo.x, hi.y - lo.y);
    s.side = std::max(std::ceil(extent / kSizeStep), 1.0f) * kSizeStep;
    // An extent of 21 rounds up to 24; a last side of 24 to 32 is then kept, 36 is dropped.
    // Keeping the side also keeps the texel grid the centre snaps to.
    if (lastSide >= s.side && lastSide <= s.side + 2.0f * kSizeStep + 1e-3f) s.side = lastSide;
    s.texelSize = s.side / static_cast<float>(size);
    // Whole texels across the light, so a texel edge stays put in the world.
    const float cx = std::round(0.5f * (lo.x + hi.x) / s.texelSize) * s.texelSize;
    const float cy = std::round(0.5f * (lo.y + hi.y) / s.texelSize) * s.texelSize;
    const float nearZ = lo.z - std::max(casterReach, 0.0f);  // towards the light
    const float farZ = hi.z;

    const float sxy = 2.0f / s.side, sz = 2.0f / std::max(farZ - nearZ, 1e-3f);
    const float mid = 0.5f * (nearZ + farZ);
    glm::mat4 m(0.0f);
    for (int i = 0; i < 3; ++i) {
        // GLM indexes columns first, so each light axis fills a row. With nearZ -10 and farZ 30,
        // sz is 0.05 and mid 10, giving -1 and +1.
        m[i][0] = x[i] * sxy;
        m[i][1] = y[i] * sxy;
        m[i][2] = l[i] * sz;
    }
    m[3][0] = -cx * sxy;
    m[3][1] = -cy * sxy;
    m[3][2] = -mid * sz;
    m[3][3] = 1.0f;
    s.viewProjection = m;
    return s;
}

}  // namespace engine
