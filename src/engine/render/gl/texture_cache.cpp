/*
 * Maps picture names to files, and loads each into GL when it is asked for, at no more detail than
 * its drawn size needs. ListFolder fills the name and size tables, Find answers from the textures
 * held or goes through Load, and Keep frees what the next scene does not name. The byte total is
 * adjusted wherever a texture enters or leaves the map, so changes to the map must keep the two in
 * step.
 */
#include "engine/render/gl/texture_cache.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>
#include <unordered_set>

#include "engine/platform/debug_log.h"
#include "engine/platform/memory_use.h"
#include "engine/render/picture_levels.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace engine {

TextureCache::~TextureCache() {
    for (auto& [path, t] : textures_) Release(t);
    Release(white_);
}

// Leaves the new texture bound to GL_TEXTURE_2D. The width and height recorded stay the picture's
// own: a 256x256 picture with leaveOut 1 has 128x128 as its GL level 0 but still reports 256.
Texture TextureCache::Upload(const unsigned char* rgba, int width, int height, bool mipmaps, int leaveOut) {
    // Without mipmaps there is only the full picture, so it cannot be left out.
    leaveOut = mipmaps ? std::max(leaveOut, 0) : 0;
    Texture t{0, width, height, 0, 0};
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The chain is made here rather than by the driver: the largest copies
    // need not be uploaded at all, and a software driver would compile
    // shaders to draw it (memory it keeps).
    PictureLevel level;
    const unsigned char* pixels = rgba;
    int w = width, h = height;
    for (int made = 0;; ++made) {
        if (made >= leaveOut) {
            glTexImage2D(GL_TEXTURE_2D, made - leaveOut, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
            t.bytes += static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
        }
        if (!mipmaps || (w <= 1 && h <= 1)) break;
        // HalfSize reads pixels that may belong to the old level; they are replaced only after the
        // new copy is finished, and the pointer is then moved on to it.
        level = HalfSize(pixels, w, h);
        pixels = level.rgba.data();
        w = level.width;
        h = level.height;
        // Left out beyond the chain: the 1x1 copy is the picture.
        if (w <= 1 && h <= 1 && made + 1 < leaveOut) leaveOut = made + 1;
    }
    // May be less than was asked: a 4x4 picture told to leave out 9 ends with 2, its 1x1 copy
    // uploaded as level 0.
    t.levelsLeftOut = leaveOut;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

void TextureCache::Release(Texture& t) {
    if (t.id) glDeleteTextures(1, &t.id);
    // Clearing the id makes a second Release of the same record do nothing.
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
        // Forward slashes on every platform, so a key is spelled the same wherever the game runs.
        std::string key = fs::relative(it->path(), dir, ec).generic_string();
        int w = 0, h = 0, channels = 0;
        if (!stbi_info(it->path().c_str(), &w, &h, &channels)) {
            problems.push_back(it->path().string() + ": " + stbi_failure_reason());
            continue;
        }
        files_[key] = it->path().string();
        sizes_[key] = {w, h};
    }
}

// Decodes the file to four channels and stores it under key. If that fails, the key is marked so
// Find does not try the file again, and a smaller version already held is returned in its place.
const Texture* TextureCache::Load(const std::string& key, const std::string& file, int leaveOut) {
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        if (log_) log_->Write("picture " + file + " cannot be decoded: " + stbi_failure_reason());
        failed_.insert(key);
        const auto held = textures_.find(key);
        return held == textures_.end() ? nullptr : &held->second;
    }
    Texture t = Upload(pixels, w, h, true, leaveOut);
    // The pixels live on in GL alone.
    stbi_image_free(pixels);
    // A first load gets an empty record here, so the subtraction and Release change nothing. A
    // reload replaces the old texture inside the same record, so pointers handed out earlier see
    // the new one.
    Texture& kept = textures_[key];
    bytes_ -= kept.bytes;
    Release(kept);
    bytes_ += t.bytes;
    return &(kept = t);
}

const Texture* TextureCache::Find(std::string_view relativePath, glm::vec2 drawn) {
    const std::string key(relativePath);
    auto it = textures_.find(key);
    int leaveOut = 0;
    if (it != textures_.end()) {
        // With 1 level left out, a drawing that could spare 2 uses the texture held, while one
        // that can spare 0 falls through and loads the full picture.
        leaveOut = UnsampledLevels(it->second.width, it->second.height, drawn);
        // Drawn larger than the copies held: loaded again with more of them
        // (a smaller drawing samples the ones held as the full chain would).
        if (leaveOut >= it->second.levelsLeftOut) return &it->second;
    }
    auto file = files_.find(key);
    if (file == files_.end() || failed_.count(key)) return it == textures_.end() ? nullptr : &it->second;
    if (it == textures_.end()) {
        const auto size = sizes_.find(key);
        // The size read from the header lets the first load skip the large copies before anything
        // is decoded; an unknown size skips none.
        leaveOut = size == sizes_.end() ? 0 : UnsampledLevels(size->second.x, size->second.y, drawn);
    }
    return Load(key, file->second, leaveOut);
}

const Texture* TextureCache::Find(std::string_view relativePath) {
    return Find(relativePath, glm::vec2(std::numeric_limits<float>::infinity()));
}

// Pointers from Find to the pictures freed here are no longer valid. The file and size tables
// stay, so a freed picture can be loaded again.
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
}

}  // namespace engine
