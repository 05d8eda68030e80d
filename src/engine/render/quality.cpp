#include "engine/render/quality.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

constexpr QualityRung kLadder[] = {
    {4, 2048, 1.0f}, {2, 2048, 1.0f}, {0, 2048, 1.0f}, {0, 1024, 1.0f}, {0, 1024, 0.75f},
};

}  // namespace

std::span<const QualityRung> QualityLadder() { return kLadder; }

int RungOf(Quality q) {
    switch (q) {
        // Auto starts in the middle: a slow phone never makes the
        // multisampled targets it cannot afford (memory is what a phone
        // closes a game for), and reaches its rung in two steps instead of
        // four; a fast one climbs to the top in its first seconds (the menu).
        case Quality::Auto:
        case Quality::Medium:
            return 2;
        case Quality::Low:
            return static_cast<int>(std::size(kLadder)) - 1;
        case Quality::High:
            break;
    }
    return 0;
}

std::string_view QualityName(Quality q) {
    switch (q) {
        case Quality::Auto:
            return "auto";
        case Quality::High:
            return "high";
        case Quality::Medium:
            return "medium";
        case Quality::Low:
            return "low";
    }
    return "auto";
}

std::optional<Quality> ParseQuality(std::string_view name) {
    for (Quality q : {Quality::Auto, Quality::High, Quality::Medium, Quality::Low})
        if (name == QualityName(q)) return q;
    return std::nullopt;
}

const char* QualityNames() { return "auto, high, medium or low"; }

std::string DescribeRung(int rung, int multisampling, bool shadows) {
    const QualityRung& r = kLadder[std::clamp(rung, 0, static_cast<int>(std::size(kLadder)) - 1)];
    char buf[96];
    char edges[24];
    if (multisampling > 1)
        std::snprintf(edges, sizeof edges, "%dx edges", multisampling);
    else
        std::snprintf(edges, sizeof edges, "plain edges");
    if (shadows)
        std::snprintf(buf, sizeof buf, "%s, shadow map %d, 3D at %d%%", edges, r.shadowMapSize,
                      static_cast<int>(std::lround(r.renderScale * 100.0f)));
    else
        std::snprintf(buf, sizeof buf, "%s, blob shadows, 3D at %d%%", edges,
                      static_cast<int>(std::lround(r.renderScale * 100.0f)));
    return buf;
}

}  // namespace engine
