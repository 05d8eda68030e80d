// PlatformServices: what the game asks of the phone besides input and
// sound - the application's own identifier and opening a link (the app-store
// page behind the rate buttons). Links open through SDL_OpenURL; when the
// platform refuses, the debug log says so and play goes on.
#pragma once
#include <functional>
#include <string>

namespace engine {

class Runtime;

class PlatformServices {
public:
    // Opens `url`; on refusal returns false and says why in `error`.
    using UrlOpener = std::function<bool(const std::string& url, std::string& error)>;
    static bool SdlOpenUrl(const std::string& url, std::string& error);

    // The app provides it to the runtime. Headless runs pass an opener that
    // only records, so that tests never start a browser.
    PlatformServices(Runtime& runtime, std::string applicationId, UrlOpener opener = SdlOpenUrl);

    // The application's own identifier, as the platform reports it.
    const std::string& ApplicationId() const { return applicationId_; }
    // The app-store page of this application: "market://details?id=" + id
    // (characters outside a package name's alphabet are percent-encoded).
    std::string StoreLink() const;

    // Writes a "url" trace event; on refusal also the debug log line
    // "Could not open URL <url>: <reason>". Returns whether it opened.
    bool OpenUrl(const std::string& url);
    bool OpenStorePage() { return OpenUrl(StoreLink()); }

private:
    Runtime& runtime_;
    std::string applicationId_;
    UrlOpener opener_;
};

}  // namespace engine
