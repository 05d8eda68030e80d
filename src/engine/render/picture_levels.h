// PictureLevels: a picture's chain of smaller copies (each half the last,
// down to 1x1), made on the processor so a picture can be uploaded from the
// first copy its drawings sample instead of from its full size. Each copy is
// the bilinear sample of the last at the centre of each of its pixels, with
// 8-bit weights rounded as a GL driver generating the chain itself rounds
// them, so the picture on screen is the same either way. No GL here.
#pragma once
#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// One copy of a picture: RGBA8 pixels, rows top first.
struct PictureLevel {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

// The next copy of `rgba` (width x height): max(width / 2, 1) by
// max(height / 2, 1).
PictureLevel HalfSize(const unsigned char* rgba, int width, int height);

// How many of the largest copies of a width x height picture a drawing of
// `drawn` pixels never samples (trilinear filtering reads the two copies
// nearest its scale, so the full picture is read only when drawn at more
// than half its size). 0 for a picture drawn at more than half its size, or
// at a size that is not finite (no size given); never more than the copies below it.
int UnsampledLevels(int width, int height, glm::vec2 drawn);

}  // namespace engine
