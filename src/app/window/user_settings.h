// UserSettings: the player's own choices - sound and music volume, whether
// the game's stand-in advert network shows adverts, and the picture's
// quality, shadows and multisampling (for slow graphics) - kept in
// "settings.json" beside the progress store (never among the game's progress
// keys). Reading happens once at start; saving goes through a worker thread,
// so a frame never waits for the disk.
#pragma once
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/render/quality.h"

namespace app {

// The stand-in advert network: "simulated" shows its adverts, "none" turns it
// off (nothing ever loads).
inline constexpr const char* kAdvertsSimulated = "simulated";
inline constexpr const char* kAdvertsNone = "none";

struct UserSettings {
    float soundVolume = 1.0f;  // 0..1
    float musicVolume = 1.0f;  // 0..1
    std::string adverts = kAdvertsSimulated;
    // The sun's shadow map (off: round blobs under the characters).
    bool shadows = true;
    // Samples per pixel for smooth edges, 0 to kMaxMultisampling (0 and 1: none).
    int32_t multisampling = 4;
    // How much the picture may cost ("auto": as much as keeps 60 frames a second).
    engine::Quality quality = engine::Quality::Auto;
    bool operator==(const UserSettings&) const = default;
};

inline constexpr int32_t kMaxMultisampling = 16;

// Reads {"soundVolume": 0.8, "musicVolume": 0.5, "adverts": "none",
// "shadows": false, "multisampling": 0, "quality": "low"}. Missing
// keys keep their defaults and volumes are clamped to 0..1; text that is not
// such an object gives the defaults and the reason in `error`.
UserSettings ParseUserSettings(std::string_view text, std::string& error);
std::string FormatUserSettings(const UserSettings& s);

class SettingsFile {
public:
    static constexpr const char* kFileName = "settings.json";
    // The settings file in the folder of `storePath` (or the working folder).
    static std::string BesideStore(const std::string& storePath);

    explicit SettingsFile(std::string path);
    // Writes whatever is still queued, then stops the worker.
    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    // A missing file gives the defaults quietly; a damaged one gives the
    // defaults and says why in `error`.
    UserSettings Load(std::string& error) const;
    // Queues a save; the worker writes the latest queued value (to a
    // temporary file renamed over the old one, so a crash leaves either).
    // The browser build, which has no threads, writes at once.
    void Save(const UserSettings& s);
    // Waits until every queued save is on disk (tests, shutdown).
    void Flush();
    const std::string& Path() const { return path_; }
    // The reason the last write failed ("" when it worked).
    std::string LastError() const;

private:
    void Run();

    std::string path_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::optional<UserSettings> pending_;
    bool writing_ = false;
    bool stop_ = false;
    std::string lastError_;
    std::thread worker_;
};

}  // namespace app
