#include "engine/render/gl/texture_cache.h"

#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "engine/platform/debug_log.h"
#include "engine/platform/memory_use.h"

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
    Texture t{0, width, height, PictureBytes(width, height, mipmaps)};
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

void TextureCache::Release(Texture& t) {
    if (t.id) glDeleteTextures(1, &t.id);
    t = {};
}

void TextureCache::CreateWhite() {
    const unsigned char white[4] = {255, 255, 255, 255};
    white_ = Upload(white, 1, 1, false);
}

void TextureCache::ListFolder(const std::string& dir, std::vector<std::string>& problems) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        problems.push_back("no picture folder " + dir);
        return;
    }
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".png") continue;
        std::string key = fs::relative(it->path(), dir, ec).generic_string();
        int w = 0, h = 0, channels = 0;
        if (!stbi_info(it->path().c_str(), &w, &h, &channels)) {
            problems.push_back(it->path().string() + ": " + stbi_failure_reason());
            continue;
        }
        files_[key] = it->path().string();
    }
}

const Texture* TextureCache::Load(const std::string& key, const std::string& file) {
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        if (log_) log_->Write("picture " + file + " cannot be decoded: " + stbi_failure_reason());
        failed_.insert(key);
        return nullptr;
    }
    Texture t = Upload(pixels, w, h, true);
    // The pixels live on in GL alone.
    stbi_image_free(pixels);
    bytes_ += t.bytes;
    return &(textures_[key] = t);
}

const Texture* TextureCache::Find(std::string_view relativePath) {
    const std::string key(relativePath);
    if (auto it = textures_.find(key); it != textures_.end()) return &it->second;
    auto file = files_.find(key);
    if (file == files_.end() || failed_.count(key)) return nullptr;
    return Load(key, file->second);
}

void TextureCache::Keep(const std::vector<std::string>& pictures) {
    const std::unordered_set<std::string> kept(pictures.begin(), pictures.end());
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (kept.count(it->first)) {
            ++it;
            continue;
        }
        bytes_ -= it->second.bytes;
        Release(it->second);
        it = textures_.erase(it);
    }
    for (const std::string& p : pictures) Find(p);
}

}  // namespace engine
