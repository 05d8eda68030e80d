// TextureCache: the pictures under assets/textures/. The folder is listed
// (and every file's header checked) when the renderer starts; a picture is
// decoded and uploaded the first time it is asked for, or when a scene that
// names it is built (Keep), and freed once a scene that does not name it
// takes over. So the screen in play holds only the pictures it can show,
// not the whole folder.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/gl/gl_api.h"

namespace engine {

class DebugLog;

struct Texture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
    // GL memory of the picture (its mipmaps included).
    size_t bytes = 0;
};

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Lists every .png below `dir` (recursively), keyed by the path relative
    // to it ("star_yellow.png"). Files whose header does not read as a PNG
    // are listed in `problems` and skipped. Nothing is decoded yet.
    void ListFolder(const std::string& dir, std::vector<std::string>& problems);
    // A texture from RGBA pixels (rows top first).
    static Texture Upload(const unsigned char* rgba, int width, int height, bool mipmaps);
    static void Release(Texture& t);

    // The picture, loaded now if it is listed but not loaded yet; null when
    // no such picture is listed or it fails to decode (said once in the log).
    const Texture* Find(std::string_view relativePath);
    // Loads every listed picture of `pictures` and frees every loaded one
    // that is not among them.
    void Keep(const std::vector<std::string>& pictures);
    // A 1x1 white texture for flat colours.
    const Texture& White() const { return white_; }
    void CreateWhite();
    // Pictures listed, pictures loaded now and their GL bytes.
    size_t Size() const { return files_.size(); }
    size_t Loaded() const { return textures_.size(); }
    size_t Bytes() const { return bytes_; }
    // Failures to decode go here (optional).
    void SetLog(const DebugLog* log) { log_ = log; }

private:
    const Texture* Load(const std::string& key, const std::string& file);

    std::unordered_map<std::string, std::string> files_;  // key -> file
    std::unordered_map<std::string, Texture> textures_;
    std::unordered_set<std::string> failed_;
    Texture white_;
    size_t bytes_ = 0;
    const DebugLog* log_ = nullptr;
};

}  // namespace engine
