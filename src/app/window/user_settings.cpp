/*
 * Reads and writes the player's settings as JSON, and keeps them on disk through a queue that
 * holds one value. Save puts the value in pending_ and wakes the worker; Run takes it, writes the
 * file with the mutex released, then stores the outcome in lastError_ and wakes Flush. mutex_
 * guards pending_, writing_, stop_ and lastError_, while path_ is fixed before the worker starts.
 * Where there is no worker, Save writes the file itself.
 */
#include "app/window/user_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/bounded_input.h"
#include "engine/store/save_folder_sync.h"

namespace app {

// On success `error` is left as it was, so a caller that tests it afterwards must pass it in
// empty.
UserSettings ParseUserSettings(std::string_view text, std::string& error) {
    UserSettings s;
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::out_of_range& e) {
        // A number beyond what a double holds (1e400): say which.
        std::string what = e.what();
        // The library's message puts the offending number in single quotes, so the excerpt starts
        // at the first one.
        size_t quote = what.find('\'');
        error = "holds a number too large to read" +
                (quote == std::string::npos ? std::string() : " (" + engine::Excerpt(what.substr(quote)) + ")");
        return s;
    } catch (const nlohmann::json::parse_error& e) {
        // NaN, Infinity, a missing quote: not JSON; the byte says where.
        error = "is not JSON: at byte " + std::to_string(e.byte) +
                " a value is not one JSON has (numbers are finite and written in digits)";
        return s;
    }
    if (!j.is_object()) {
        error = std::string("is not a JSON object (it holds ") + (j.is_array() ? "an " : "a ") + j.type_name() + ")";
        return s;
    }
    // A missing key counts as success and leaves `out` at its default; only a value of the wrong
    // type stops the parse.
    auto read = [&](const char* key, float& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_number()) {
            error = std::string("\"") + key + "\" is not a number";
            return false;
        }
        double v = it->get<double>();
        // 1.7 becomes 1 and -0.2 becomes 0. The finite test comes first because clamp would hand a
        // NaN back unchanged.
        out = std::isfinite(v) ? static_cast<float>(std::clamp(v, 0.0, 1.0)) : 1.0f;
        return true;
    };
    // Filled apart from `s`, so one bad value drops the whole file: {"soundVolume": 0.2,
    // "shadows": 1} returns volume 1.0, not 0.2.
    UserSettings result;
    if (!read("soundVolume", result.soundVolume) || !read("musicVolume", result.musicVolume)) return s;
    if (auto it = j.find("adverts"); it != j.end()) {
        if (!it->is_string() || (*it != kAdvertsSimulated && *it != kAdvertsNone)) {
            error = "\"adverts\" is not \"simulated\" or \"none\"";
            return s;
        }
        result.adverts = it->get<std::string>();
    }
    if (auto it = j.find("shadows"); it != j.end()) {
        if (!it->is_boolean()) {
            error = "\"shadows\" is not true or false";
            return s;
        }
        result.shadows = it->get<bool>();
    }
    if (auto it = j.find("multisampling"); it != j.end()) {
        // Checked as 64 bits before narrowing, or 4294967300 would pass as 4. An unsigned number
        // too big for int64_t turns negative and is refused too; 4.0 is not an integer here.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > kMaxMultisampling) {
            error = "\"multisampling\" is not a whole number from 0 to " + std::to_string(kMaxMultisampling);
            return s;
        }
        result.multisampling = static_cast<int32_t>(it->get<int64_t>());
    }
    if (auto it = j.find("quality"); it != j.end()) {
        std::optional<engine::Quality> q;
        // A value that is not a string leaves `q` empty and so shares the unknown name's error.
        if (it->is_string()) q = engine::ParseQuality(it->get<std::string>());
        if (!q) {
            error = std::string("\"quality\" is not ") + engine::QualityNames();
            return s;
        }
        result.quality = *q;
    }
    return result;
}

std::string FormatUserSettings(const UserSettings& s) {
    nlohmann::json j;
    // The float widens to a double, so 0.8 is written as 0.800000011920929 and reads back as the
    // very same float.
    j["soundVolume"] = s.soundVolume;
    j["musicVolume"] = s.musicVolume;
    j["adverts"] = s.adverts;
    j["shadows"] = s.shadows;
    j["multisampling"] = s.multisampling;
    j["quality"] = std::string(engine::QualityName(s.quality));
    return j.dump(2) + "\n";
}

std::string SettingsFile::BesideStore(const std::string& storePath) {
    std::filesystem::path p(storePath);
    // A bare file name has an empty parent path, which gives plain "settings.json" in the working
    // folder.
    return (p.parent_path() / kFileName).string();
}

namespace {

// The browser build has no threads: there a save is written at once (into
// the save folder in memory, which the page copies to lasting storage).
#ifdef __EMSCRIPTEN__
constexpr bool kWriteOnWorker = false;
#else
constexpr bool kWriteOnWorker = true;
#endif

// Writes `s` to a temporary file renamed over `path`, so a crash leaves
// either file whole. The reason it failed, or "".
std::string WriteSettings(const std::string& path, const UserSettings& s) {
    std::string error;
    std::string temp = path + ".tmp";
    {
        // The enclosing block closes the stream before the rename, since Windows may refuse to
        // rename an open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << FormatUserSettings(s);
        // Pushes the buffered text out now, so that a full disk shows in the stream's state tested
        // next.
        out.flush();
        if (!out) error = "cannot write " + temp;
    }
    if (error.empty()) {
        std::error_code ec;
        std::filesystem::rename(temp, path, ec);
        if (ec) error = "cannot replace " + path + ": " + ec.message();
    }
    if (error.empty()) engine::SaveFolderChanged(path);
    return error;
}

}  // namespace

SettingsFile::SettingsFile(std::string path) : path_(std::move(path)) {
    // Started in the body, once every member Run uses is built. Without a worker, worker_ stays
    // unjoinable, which is what Save and the destructor test.
    if (kWriteOnWorker) worker_ = std::thread([this] { Run(); });
}

SettingsFile::~SettingsFile() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so the worker cannot miss it between testing its condition and
        // going to sleep.
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

UserSettings SettingsFile::Load(std::string& error) const {
    std::error_code ec;
    // A failed look-up returns false here instead of throwing, and so counts as a missing file.
    if (!std::filesystem::exists(path_, ec)) return {};
    std::string text, why;
    if (!engine::ReadBoundedFile(path_, engine::kMaxSettingsBytes, text, why)) {
        error = path_ + ": " + why + "; using the default settings";
        return {};
    }
    UserSettings s = ParseUserSettings(text, why);
    if (!why.empty()) error = path_ + ": " + why + "; using the default settings";
    return s;
}

void SettingsFile::Save(const UserSettings& s) {
    if (!worker_.joinable()) {
        std::string error = WriteSettings(path_, s);
        std::lock_guard lock(mutex_);
        lastError_ = error;
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // Replaces a value not yet taken: if 0.6 and then 0.7 are saved while 0.5 is being
        // written, only 0.7 is written next.
        pending_ = s;
    }
    wake_.notify_all();
}

void SettingsFile::Flush() {
    std::unique_lock lock(mutex_);
    // pending_ empties before the file is written, so writing_ has to be tested as well. A failed
    // write also ends the wait; LastError tells.
    done_.wait(lock, [this] { return !pending_ && !writing_; });
}

std::string SettingsFile::LastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

void SettingsFile::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || pending_; });
        // pending_ is looked at before stop_, so a value queued before shutdown is still written
        // and the next round returns.
        if (!pending_) {
            if (stop_) return;
            continue;
        }
        UserSettings s = *pending_;
        pending_.reset();
        // Set under the same lock that cleared pending_, so Flush never finds both clear while a
        // write is still due.
        writing_ = true;
        // Released for the disk write, so Save on the frame's thread does not wait for it.
        lock.unlock();

        std::string error = WriteSettings(path_, s);

        lock.lock();
        writing_ = false;
        lastError_ = error;
        done_.notify_all();
    }
}

}  // namespace app
