/*
 * Builds the pieces of problem messages: escaped JSON paths, short descriptions of the value
 * found, and quoted or joined names.
 */
#include "engine/assets/read_problems.h"

namespace engine::reading {

// Works in one pass over the key, so the "~" of an escape just written is not escaped again:
// "a/b~c" becomes "a~1b~0c".
std::string PointerKey(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string At(const std::string& path, const std::string& key) { return path + "/" + PointerKey(key); }
std::string At(const std::string& path, size_t index) { return path + "/" + std::to_string(index); }

std::string Found(const nlohmann::ordered_json& v) {
    using json = nlohmann::ordered_json;
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::object: return "an object";
        case json::value_t::array: return "a list of " + std::to_string(v.size());
        case json::value_t::string: {
            std::string s = v.dump();
            // dump() includes the quotes, so the cut adds a closing one: 44 characters plus four
            // make 48 again.
            if (s.size() > 48) s = s.substr(0, 44) + "...\"";
            return "the text " + s;
        }
        // Numbers and booleans are short enough to show as JSON writes them.
        default: return v.dump();
    }
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace engine::reading
