// TextCache: lines of text rendered by SDL2_ttf into textures, white with a
// dark outline so labels stay readable over any part of the scene, tinted
// when drawn. Each (text, pixel size) is rendered once and dropped after it
// has not been drawn for a few seconds. The font file is open twice, once
// for the fill and once for the outline, whatever the sizes drawn: a face
// is set to the size of the line it renders (each open face holds its own
// copy of the font's tables, a few hundred KiB).
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/render/gl/texture_cache.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class TextCache {
public:
    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Opens the font file; false with the reason in `error`.
    bool Open(const std::string& fontPath, std::string& error);

    // The texture of `text` at `pixelSize` (the height of a line); null for
    // empty text or when the font cannot render it.
    const Texture* Get(std::string_view text, int pixelSize);
    // Once a frame: drops texts not drawn for a while.
    void EndFrame();
    size_t Size() const { return entries_.size(); }
    // GL memory of the lines' textures, and the font faces open (the fill's
    // and the outline's).
    size_t Bytes() const { return bytes_; }
    size_t Faces() const { return size_t(fill_.font != nullptr) + size_t(outline_.font != nullptr); }

private:
    struct Entry {
        Texture texture;
        int64_t lastUsed = 0;
    };
    struct Face {
        TTF_Font* font = nullptr;
        int size = 0;  // the pixel size it is set to
    };
    // `face` opened if need be and set to `pixelSize`; null when the font
    // cannot be opened or sized.
    TTF_Font* Sized(Face& face, int pixelSize, bool outline);

    std::string path_;
    bool ttfStarted_ = false;
    Face fill_;
    Face outline_;
    // Ordered by (size, text); looked up by a string_view without copying it.
    struct Key {
        int size;
        std::string text;
    };
    struct KeyView {
        int size;
        std::string_view text;
    };
    struct KeyLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return a.size != b.size ? a.size < b.size : std::string_view(a.text) < std::string_view(b.text);
        }
    };
    std::map<Key, Entry, KeyLess> entries_;
    int64_t frame_ = 0;
    size_t bytes_ = 0;
};

}  // namespace engine
