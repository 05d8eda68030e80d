// A picture's smaller copies made on the processor: how each pixel of a copy
// is rounded from the four it is sampled from, odd sizes sampled off-centre,
// and how many of the largest copies a drawing at a given size never reads.
// (tests/app/window/memory_test compares whole chains with the driver's.)
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/picture_levels.h"

namespace {

using engine::HalfSize;
using engine::UnsampledLevels;

// One channel of a grey picture: every channel of each pixel holds `v`.
std::vector<unsigned char> Grey(const std::vector<int>& values) {
    std::vector<unsigned char> rgba;
    for (int v : values)
        for (int c = 0; c < 4; ++c) rgba.push_back(static_cast<unsigned char>(v));
    return rgba;
}

TEST(PictureLevels, EachCopySamplesTheLastAtItsPixelCentres) {
    struct Case {
        const char* what;
        int width, height;
        std::vector<int> pixels;
        int nextWidth, nextHeight;
        std::vector<int> expected;
    };
    const Case cases[] = {
        // Halves round up along each axis in turn, not as one average of
        // four (which would give 0 for the first two and 1 for the third).
        {"one lit corner, bottom right", 2, 2, {0, 0, 0, 1}, 1, 1, {1}},
        {"one lit corner, top left", 2, 2, {1, 0, 0, 0}, 1, 1, {1}},
        {"three of four", 2, 2, {3, 0, 0, 0}, 1, 1, {1}},
        {"all alike", 2, 2, {200, 200, 200, 200}, 1, 1, {200}},
        {"black and white", 2, 2, {0, 255, 255, 0}, 1, 1, {128}},
        // An odd width: the one pixel sits on the middle texel.
        {"three wide", 3, 1, {10, 90, 250}, 1, 1, {90}},
        // Five to two: each pixel reads a quarter of one texel and three of
        // the next (weights 64 and 192 of 256).
        {"five wide", 5, 1, {0, 100, 0, 200, 0}, 2, 1, {75, 150}},
        // A column keeps its width of one.
        {"one wide", 1, 4, {0, 100, 40, 60}, 1, 2, {50, 50}},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> in = Grey(c.pixels);
        const engine::PictureLevel next = HalfSize(in.data(), c.width, c.height);
        EXPECT_EQ(next.width, c.nextWidth) << c.what;
        EXPECT_EQ(next.height, c.nextHeight) << c.what;
        EXPECT_EQ(next.rgba, Grey(c.expected)) << c.what;
    }
}

TEST(PictureLevels, ADrawingReadsOnlyTheCopiesNearItsScale) {
    struct Case {
        const char* what;
        int width, height;
        glm::vec2 drawn;
        int expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"full size", 256, 256, {256, 256}, 0},
        {"magnified", 256, 256, {600, 600}, 0},
        {"just over half", 256, 256, {129, 129}, 0},
        // At exactly half the driver may read the full picture by a shade.
        {"exactly half", 256, 256, {128, 128}, 0},
        {"an icon on the HUD", 256, 256, {112, 112}, 1},
        {"a small star", 256, 256, {40, 40}, 2},
        {"one pixel", 256, 256, {1, 1}, 7},
        {"nothing to draw", 256, 256, {0, 0}, 7},
        // The axis that shrinks most decides: 384 to 96 is a quarter.
        {"a wide button squeezed", 384, 128, {96, 128}, 1},
        {"a wide button, small", 384, 128, {48, 16}, 2},
        {"no size", 256, 256, {inf, inf}, 0},
        {"not a number", 256, 256, {std::nanf(""), 10}, 0},
        {"no picture", 0, 0, {10, 10}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(UnsampledLevels(c.width, c.height, c.drawn), c.expected) << c.what;
}

}  // namespace
