#include "engine/render/picture_levels.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace engine {
namespace {

// Where a pixel of the smaller copy samples the larger along one axis: the
// two texels either side of its centre and the weight of the second, in
// 256ths.
struct Tap {
    int first = 0;
    int second = 0;
    int weight = 0;
};

Tap TapAt(int x, int from, int to) {
    double u = (x + 0.5) * static_cast<double>(from) / static_cast<double>(to) - 0.5;
    u = std::max(u, 0.0);
    Tap t;
    t.first = std::min(static_cast<int>(u), from - 1);
    t.second = std::min(t.first + 1, from - 1);
    t.weight = static_cast<int>((u - t.first) * 256.0 + 0.5);
    return t;
}

int Lerp(int a, int b, int weight) { return a + (((b - a) * weight + 128) >> 8); }

}  // namespace

PictureLevel HalfSize(const unsigned char* rgba, int width, int height) {
    PictureLevel next;
    next.width = std::max(width / 2, 1);
    next.height = std::max(height / 2, 1);
    next.rgba.resize(static_cast<size_t>(next.width) * static_cast<size_t>(next.height) * 4);
    std::vector<Tap> columns(static_cast<size_t>(next.width));
    for (int x = 0; x < next.width; ++x) columns[static_cast<size_t>(x)] = TapAt(x, width, next.width);
    const auto at = [&](int x, int y, int c) {
        return static_cast<int>(rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 +
                                     static_cast<size_t>(c)]);
    };
    unsigned char* out = next.rgba.data();
    for (int y = 0; y < next.height; ++y) {
        const Tap row = TapAt(y, height, next.height);
        for (int x = 0; x < next.width; ++x) {
            const Tap& col = columns[static_cast<size_t>(x)];
            for (int c = 0; c < 4; ++c) {
                const int top = Lerp(at(col.first, row.first, c), at(col.second, row.first, c), col.weight);
                const int bottom = Lerp(at(col.first, row.second, c), at(col.second, row.second, c), col.weight);
                *out++ = static_cast<unsigned char>(Lerp(top, bottom, row.weight));
            }
        }
    }
    return next;
}

int UnsampledLevels(int width, int height, glm::vec2 drawn) {
    if (width <= 0 || height <= 0 || !std::isfinite(drawn.x) || !std::isfinite(drawn.y)) return 0;
    // The copies below the full picture, down to 1x1.
    int below = 0;
    for (int side = std::max(width, height); side > 1; side /= 2) ++below;
    const glm::vec2 pixels = glm::max(drawn, glm::vec2(1.0f));
    // Texels of the full picture to a pixel on screen, along the axis that
    // shrinks most; a little is kept in hand so a scale just at a power of
    // two, which the driver may estimate a shade below, still reads the
    // copies it would have read.
    const double scale = std::max(width / static_cast<double>(pixels.x), height / static_cast<double>(pixels.y));
    int levels = 0;
    while (levels < below && scale >= std::ldexp(1.02, levels + 1)) ++levels;
    return levels;
}

}  // namespace engine
