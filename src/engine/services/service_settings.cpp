/*
 * Turns a JSON settings file into a ServiceSettings, checking each value before it is stored.
 * Loading reads the text under a size limit and hands it to the parser, with the path as the
 * source named in errors. Unknown keys are refused at both levels, while a missing key leaves the
 * struct's own default. A problem ends in a SettingsError, so a caller never receives half-filled
 * settings.
 */
#include "engine/services/service_settings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/bounded_input.h"

namespace engine {

namespace {
using nlohmann::json;

constexpr size_t kMaxFileBytes = 64 * 1024;
constexpr size_t kMaxIdLength = 200;

// Being noreturn, it lets the checks below carry on as if their condition held, with no return
// after each call.
[[noreturn]] void Fail(std::string_view source, std::string_view where, const std::string& what) {
    throw SettingsError(std::string(source) + ": " + std::string(where) + ": " + what);
}

std::string Identifier(const json& v, std::string_view source, std::string_view where) {
    if (!v.is_string()) Fail(source, where, "expected a text");
    const std::string s = v.get<std::string>();
    if (s.empty()) Fail(source, where, "must not be empty");
    if (s.size() > kMaxIdLength) Fail(source, where, "longer than " + std::to_string(kMaxIdLength) + " characters");
    // Unsigned, so the bytes of non-ASCII UTF-8 text, 0x80 and up, are not taken for negative
    // values below 0x21.
    for (unsigned char c : s)
        if (c < 0x21 || c == 0x7f) Fail(source, where, "must not contain spaces or control characters");
    return s;
}

// A package name: dot-separated segments of letters, digits and '_', each
// starting with a letter, at least two segments.
bool IsPackageName(const std::string& s) {
    size_t segments = 0;
    size_t i = 0;
    // The bound includes the size itself so that a trailing dot gets one more round: in "com." i
    // reaches 4, end is 4 too, and the empty segment is refused. An empty text fails the same way.
    // For "a.b" i goes 0, 2, 4 and two segments are counted.
    while (i <= s.size()) {
        const size_t end = std::min(s.find('.', i), s.size());
        if (end == i) return false;
        const char first = s[i];
        if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))) return false;
        for (size_t k = i; k < end; ++k) {
            const char c = s[k];
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
                return false;
        }
        ++segments;
        i = end + 1;
    }
    return segments >= 2;
}

float Seconds(const json& v, std::string_view source, std::string_view where) {
    if (!v.is_number()) Fail(source, where, "expected a number of seconds");
    const double d = v.get<double>();
    // NaN would slip through both range comparisons, hence the separate finite test. 0 and 600
    // themselves are accepted.
    if (!std::isfinite(d) || d < 0.0 || d > 600.0) Fail(source, where, "expected seconds from 0 to 600");
    return static_cast<float>(d);
}
}  // namespace

ServiceSettings ParseServiceSettings(std::string_view text, std::string_view source) {
    json root;
    // Parser errors are turned into SettingsError, so bad JSON reaches the caller as the same type
    // as a bad value.
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        // Also a number beyond a double (1e400), which the parser reports as out of range.
        Fail(source, "not valid JSON", Excerpt(e.what(), 120));
    }
    if (!root.is_object()) Fail(source, "top level", "expected an object");
    ServiceSettings s;
    // The library's default object iterates in key order, not file order, so with several mistakes
    // the one reported need not be the first in the file.
    for (const auto& [key, value] : root.items()) {
        if (key == "applicationId") {
            s.applicationId = Identifier(value, source, "applicationId");
            // Runs after Identifier, so an empty or overlong id gets its more exact message first.
            if (!IsPackageName(s.applicationId))
                Fail(source, "applicationId", "expected a package name such as com.example.game");
        } else if (key == "adverts") {
            if (!value.is_object()) Fail(source, "adverts", "expected an object");
            for (const auto& [k, v] : value.items()) {
                const std::string where = "adverts." + k;
                if (k == "appId") s.ads.appId = Identifier(v, source, where);
                else if (k == "interstitialAdUnitId") s.ads.interstitialAdUnitId = Identifier(v, source, where);
                else if (k == "rewardedAdUnitId") s.ads.rewardedAdUnitId = Identifier(v, source, where);
                else if (k == "fillDelaySeconds") s.simulatedAds.fillDelaySeconds = Seconds(v, source, where);
                else if (k == "advertSeconds") s.simulatedAds.advertSeconds = Seconds(v, source, where);
                else if (k == "closeAfterSeconds") s.simulatedAds.closeAfterSeconds = Seconds(v, source, where);
                else Fail(source, where, "unknown key");
            }
        } else {
            Fail(source, key, "unknown key");
        }
    }
    return s;
}

ServiceSettings LoadServiceSettings(const std::string& path) {
    std::string text, why;
    if (!ReadBoundedFile(path, kMaxFileBytes, text, why)) throw SettingsError(path + ": " + why);
    return ParseServiceSettings(text, path);
}

}  // namespace engine
