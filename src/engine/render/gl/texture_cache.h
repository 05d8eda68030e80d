// TextureCache: every picture under assets/textures/, decoded and uploaded
// once when the renderer starts, so drawing a picture never waits for a file.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/gl_api.h"

namespace engine {

struct Texture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
};

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Loads every .png below `dir` (recursively), keyed by the path relative
    // to it ("star_yellow.png"). Files that fail to decode are listed in
    // `problems` and skipped.
    void LoadFolder(const std::string& dir, std::vector<std::string>& problems);
    // A texture from RGBA pixels (rows top first).
    static Texture Upload(const unsigned char* rgba, int width, int height, bool mipmaps);
    static void Release(Texture& t);

    // Null when no such picture was loaded.
    const Texture* Find(std::string_view relativePath) const;
    // A 1x1 white texture for flat colours.
    const Texture& White() const { return white_; }
    void CreateWhite();
    size_t Size() const { return textures_.size(); }

private:
    std::unordered_map<std::string, Texture> textures_;
    Texture white_;
};

}  // namespace engine
