// Screenshots: the picture in the bound framebuffer written as a PNG file.
#pragma once
#include <string>

namespace engine {

// Reads `width` x `height` pixels of the framebuffer; false with the reason
// in `error` when the file cannot be written.
bool SaveScreenshot(const std::string& path, int width, int height, std::string& error);

}  // namespace engine
