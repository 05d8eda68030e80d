/*
 * Reads the bound framebuffer back, turns it the right way up and writes it as a PNG. It needs a
 * current GL context, and the picture must still be in the framebuffer when it runs.
 */
#include "engine/render/gl/screenshot.h"

#include <vector>

#include "engine/render/gl/gl_api.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

bool SaveScreenshot(const std::string& path, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "nothing to capture";
        return false;
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    // Rows arrive without padding, matching the width * 4 stride the copy below steps by.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows start at the bottom; PNG's at the top. Opaque, whatever the
    // framebuffer's alpha holds.
    std::vector<unsigned char> flipped(pixels.size());
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // Source rows are taken from the far end: at height 3, output row 0 comes from row 2 and
        // output row 2 from row 0.
        const unsigned char* src = pixels.data() + (height - 1 - y) * row;
        unsigned char* dst = flipped.data() + y * row;
        for (size_t i = 0; i < row; i += 4) {
            dst[i] = src[i];
            dst[i + 1] = src[i + 1];
            dst[i + 2] = src[i + 2];
            dst[i + 3] = 255;
        }
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine
