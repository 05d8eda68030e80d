/*
 * Renders a line of text as a white fill laid over a dark outline and keeps the result as one
 * texture, found again by size and text. Get stamps what it returns with the current frame number;
 * EndFrame advances that number and frees the entries whose stamp is too old. Open comes first,
 * because it starts SDL_ttf and stores the path both faces are opened from.
 */
#include "engine/render/gl/text_cache.h"

#include <algorithm>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

namespace engine {
namespace {
// Frames a text may go undrawn before its texture is freed.
constexpr int64_t kKeepFrames = 240;
// Outline thickness as a share of the line height.
int OutlineOf(int pixelSize) { return std::max(1, pixelSize / 14); }
}  // namespace

// Textures are deleted through GL, so the context must still be current here. Fonts are closed
// before TTF_Quit shuts down the library they belong to.
TextCache::~TextCache() {
    for (auto& [key, e] : entries_) TextureCache::Release(e.texture);
    for (Face* f : {&fill_, &outline_})
        if (f->font) TTF_CloseFont(f->font);
    if (ttfStarted_) TTF_Quit();
}

bool TextCache::Open(const std::string& fontPath, std::string& error) {
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            error = std::string("text: ") + TTF_GetError();
            return false;
        }
        ttfStarted_ = true;
    }
    path_ = fontPath;
    // Opening the fill face now reports an unusable font at once; 24 is only a starting size, and
    // the outline face waits for the first line rendered.
    if (!Sized(fill_, 24, false)) {
        error = "text: cannot open font " + fontPath + ": " + TTF_GetError();
        return false;
    }
    return true;
}

TTF_Font* TextCache::Sized(Face& face, int pixelSize, bool outline) {
    if (!face.font) {
        face.font = TTF_OpenFont(path_.c_str(), pixelSize);
        if (!face.font) return nullptr;
        face.size = pixelSize;
        if (outline) TTF_SetFontOutline(face.font, OutlineOf(pixelSize));
        return face.font;
    }
    // A new size drops the face's glyph cache; the lines are kept as
    // textures, so that happens once a line, not once a frame.
    if (face.size != pixelSize) {
        if (TTF_SetFontSize(face.font, pixelSize) != 0) return nullptr;
        face.size = pixelSize;
        // Thickness follows the size, so it is set again on each change: 28 gives 2 pixels, 14 and
        // below give 1.
        if (outline) TTF_SetFontOutline(face.font, OutlineOf(pixelSize));
    }
    return face.font;
}

// The pointer returned stays good until EndFrame drops the entry, since map nodes do not move when
// others are added. A failed render stores nothing, so the next call tries again.
const Texture* TextCache::Get(std::string_view text, int pixelSize) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    // Clamped before the lookup, so sizes 3 and 6 share one entry.
    pixelSize = std::clamp(pixelSize, 6, 256);
    auto it = entries_.find(KeyView{pixelSize, text});
    if (it != entries_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.texture;
    }
    TTF_Font* fill = Sized(fill_, pixelSize, false);
    TTF_Font* outline = Sized(outline_, pixelSize, true);
    if (!fill || !outline) return nullptr;
    // A string_view need not end in a zero byte, which SDL_ttf relies on.
    std::string line(text);
    SDL_Surface* back = TTF_RenderUTF8_Blended(outline, line.c_str(), SDL_Color{30, 32, 48, 255});
    SDL_Surface* front = TTF_RenderUTF8_Blended(fill, line.c_str(), SDL_Color{255, 255, 255, 255});
    const Texture* result = nullptr;
    if (back && front) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_RGBA32, 0);
        if (rgba) {
            SDL_SetSurfaceBlendMode(front, SDL_BLENDMODE_BLEND);
            int o = OutlineOf(pixelSize);
            // The outline adds o pixels on every side, so the fill is moved right and down by o to
            // sit in its middle.
            SDL_Rect at{o, o, front->w, front->h};
            SDL_BlitSurface(front, nullptr, rgba, &at);
            SDL_LockSurface(rgba);
            // Rows may be padded; copy them tight for the upload.
            std::string pixels(static_cast<size_t>(rgba->w) * rgba->h * 4, '\0');
            for (int y = 0; y < rgba->h; ++y)
                std::copy_n(static_cast<const char*>(rgba->pixels) + y * rgba->pitch, rgba->w * 4,
                            pixels.data() + static_cast<size_t>(y) * rgba->w * 4);
            SDL_UnlockSurface(rgba);
            Entry e;
            e.texture = TextureCache::Upload(reinterpret_cast<const unsigned char*>(pixels.data()), rgba->w,
                                             rgba->h, false);
            e.lastUsed = frame_;
            bytes_ += e.texture.bytes;
            auto [pos, ok] = entries_.emplace(Key{pixelSize, line}, e);
            result = &pos->second.texture;
            SDL_FreeSurface(rgba);
        }
    }
    if (back) SDL_FreeSurface(back);
    if (front) SDL_FreeSurface(front);
    return result;
}

void TextCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A text last drawn in frame 10 is still kept at frame 250 and freed at 251.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            bytes_ -= it->second.texture.bytes;
            TextureCache::Release(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
