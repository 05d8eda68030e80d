/*
 * Opens links through a replaceable opener, SDL's by default, and builds the store link from the
 * application id. Each attempt is traced, and a refusal comes back as false with a logged reason.
 */
#include "engine/services/platform_services.h"

#include <SDL.h>

#include "engine/scene/runtime.h"

namespace engine {

bool PlatformServices::SdlOpenUrl(const std::string& url, std::string& error) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    if (error.empty()) error = "the platform cannot open links";
    return false;
}

PlatformServices::PlatformServices(Runtime& runtime, std::string applicationId, UrlOpener opener)
    : runtime_(runtime), applicationId_(std::move(applicationId)), opener_(std::move(opener)) {}

std::string PlatformServices::StoreLink() const {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string link = "market://details?id=";
    // Unsigned, so a byte above 127 still gives hex indexes from 0 to 15 instead of negative ones.
    for (unsigned char c : applicationId_) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        if (plain) {
            link += static_cast<char>(c);
        } else {
            link += '%';
            // High half first: a space, 32, gives 2 and 0, so "%20".
            link += kHex[c >> 4];
            link += kHex[c & 15];
        }
    }
    return link;
}

bool PlatformServices::OpenUrl(const std::string& url) {
    std::string error;
    // Calling an empty std::function would throw, so a missing opener counts as a refusal.
    const bool opened = opener_ ? opener_(url, error) : false;
    if (!opener_) error = "no way to open links here";
    runtime_.GetTrace().Emit("url").Str("url", url).Bool("opened", opened);
    if (!opened) runtime_.Log().Write("Could not open URL " + url + ": " + error);
    return opened;
}

}  // namespace engine
