// TextureCache: the pictures under assets/textures/. The folder is listed
// (and every file's header checked) when the renderer starts; a picture is
// decoded and uploaded the first time it is drawn, from the largest of its
// smaller copies that drawing samples (an icon of 256x256 drawn at 100
// pixels needs nothing above 128x128), again with more of them if it is
// later drawn larger, and freed once a scene that does not name it takes
// over (Keep). So the screen in play holds only the pictures it shows, at
// the detail it shows them, not the whole folder.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/ext/vector_int2.hpp>

#include "engine/render/gl/gl_api.h"

namespace engine {

class DebugLog;

struct Texture {
    GLuint id = 0;
    // The picture's own size (of its file), whatever copy GL holds.
    int width = 0;
    int height = 0;
    // GL memory of the picture (its mipmaps included).
    size_t bytes = 0;
    // How many of the picture's largest copies GL does not hold: its level
    // 0 is the picture at width >> levelsLeftOut.
    int levelsLeftOut = 0;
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
    // A texture from RGBA pixels (rows top first); with `mipmaps` its chain
    // of smaller copies (PictureLevels), of which the `leaveOut` largest
    // (the full picture first) are not uploaded.
    static Texture Upload(const unsigned char* rgba, int width, int height, bool mipmaps, int leaveOut = 0);
    static void Release(Texture& t);

    // The picture with every copy a drawing of `drawn` pixels samples
    // (UnsampledLevels), loaded now if it is listed but not loaded yet or
    // loaded without them; null when no such picture is listed or it fails
    // to decode (said once in the log). Without a size: the full picture.
    const Texture* Find(std::string_view relativePath, glm::vec2 drawn);
    const Texture* Find(std::string_view relativePath);
    // Frees every loaded picture that is not among `pictures` (the next
    // scene's); those that are stay, and the rest load when first drawn.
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
    const Texture* Load(const std::string& key, const std::string& file, int leaveOut);

    std::unordered_map<std::string, std::string> files_;  // key -> file
    std::unordered_map<std::string, glm::ivec2> sizes_;   // key -> its header's size
    std::unordered_map<std::string, Texture> textures_;
    std::unordered_set<std::string> failed_;
    Texture white_;
    size_t bytes_ = 0;
    const DebugLog* log_ = nullptr;
};

}  // namespace engine
