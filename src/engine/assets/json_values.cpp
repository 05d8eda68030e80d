/*
 * Turns single JSON values into floats, vectors and colours, and checks asset paths, without
 * throwing on a value of the wrong type. Vectors and list colours take each element through
 * AsFloat, so one bad element rejects the whole value.
 */
#include "engine/assets/json_values.h"

#include <cmath>
#include <sstream>

namespace engine::reading {

using json = nlohmann::ordered_json;

std::optional<float> AsFloat(const json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    // A number such as 1e39 fits a double but becomes infinity as a float, so the check has to
    // come after the narrowing.
    const float f = static_cast<float>(d);
    if (!std::isfinite(f)) return std::nullopt;
    return f;
}

std::optional<glm::vec2> AsVec2(const json& v) {
    if (!v.is_array() || v.size() != 2) return std::nullopt;
    glm::vec2 out;
    for (int i = 0; i < 2; ++i) {
        auto f = AsFloat(v[i]);
        if (!f) return std::nullopt;
        out[i] = *f;
    }
    return out;
}

std::optional<glm::vec3> AsVec3(const json& v) {
    if (!v.is_array() || v.size() != 3) return std::nullopt;
    glm::vec3 out;
    for (int i = 0; i < 3; ++i) {
        auto f = AsFloat(v[i]);
        if (!f) return std::nullopt;
        out[i] = *f;
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<glm::vec4> AsColour(const json& v) {
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Alpha starts at 1, so a list of three gives an opaque colour.
        glm::vec4 out{0, 0, 0, 1};
        for (size_t i = 0; i < v.size(); ++i) {
            auto f = AsFloat(v[i]);
            if (!f) return std::nullopt;
            out[static_cast<int>(i)] = *f;
        }
        return out;
    }
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        // The two lengths leave an even count of digits after "#", which keeps s[i + 1] below
        // inside the string.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
        glm::vec4 out{0, 0, 0, 1};
        // Here i steps over digit pairs and c over channels: "#ff8000" gives 255/255 = 1, 128/255
        // = about 0.5, then 0.
        for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
            const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out[static_cast<int>(c)] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return out;
    }
    return std::nullopt;
}

bool IsSafeRelativePath(const std::string& p) {
    if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos || p.find('\0') != std::string::npos)
        return false;
    std::stringstream ss(p);
    std::string seg;
    while (std::getline(ss, seg, '/'))
        if (seg.empty() || seg == "." || seg == "..") return false;
    // getline yields no empty segment after a final "/", so "a/b/" passes the loop and is refused
    // here.
    return p.back() != '/';
}

}  // namespace engine::reading
