/*
 * Decodes PNG files with stb_image and uploads them as clamped, linearly filtered OpenGL textures,
 * found again by their path below the loaded folder. Upload and Release are static, so TextCache
 * uses them for textures it owns itself. The GL context must be current for both, and so also when
 * the cache is destroyed.
 */
#include "engine/render/gl/texture_cache.h"

#include <filesystem>
#include <system_error>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace engine {

TextureCache::~TextureCache() {
    for (auto& [path, t] : textures_) Release(t);
    Release(white_);
}

Texture TextureCache::Upload(const unsigned char* rgba, int width, int height, bool mipmaps) {
    Texture t{0, width, height};
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    // GL's default minifying filter expects mipmaps; without this line a texture that has none
    // would be incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

void TextureCache::Release(Texture& t) {
    if (t.id) glDeleteTextures(1, &t.id);
    // Clearing the id makes a second Release of the same texture do nothing.
    t = {};
}

void TextureCache::CreateWhite() {
    const unsigned char white[4] = {255, 255, 255, 255};
    white_ = Upload(white, 1, 1, false);
}

void TextureCache::LoadFolder(const std::string& dir, std::vector<std::string>& problems) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        problems.push_back("no picture folder " + dir);
        return;
    }
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".png") continue;
        // The generic form uses forward slashes on every platform, so a picture in a subfolder
        // gets a key like "icons/heart.png".
        std::string key = fs::relative(it->path(), dir, ec).generic_string();
        int w = 0, h = 0, channels = 0;
        // The last argument makes stb_image deliver four channels whatever the file holds, as
        // Upload expects.
        unsigned char* pixels = stbi_load(it->path().c_str(), &w, &h, &channels, 4);
        if (!pixels) {
            problems.push_back(it->path().string() + ": " + stbi_failure_reason());
            continue;
        }
        auto old = textures_.find(key);
        // Loading a key again frees its old texture first, since the assignment below would lose
        // the id.
        if (old != textures_.end()) Release(old->second);
        textures_[key] = Upload(pixels, w, h, true);
        stbi_image_free(pixels);
    }
}

const Texture* TextureCache::Find(std::string_view relativePath) const {
    auto it = textures_.find(std::string(relativePath));
    return it == textures_.end() ? nullptr : &it->second;
}

}  // namespace engine
