#include <algorithm>

#include "engine/assets/file_reader.h"
#include "engine/assets/read_problems.h"
#include "engine/platform/bounded_input.h"

namespace engine {

using json = nlohmann::ordered_json;

namespace {

// Where the parser is, as a JSON pointer, kept up to date from the parser's
// events; a number that overflows is reported at its path.
class JsonPathTracker {
public:
    bool Event(int depth, nlohmann::detail::parse_event_t event, const json& parsed) {
        using E = nlohmann::detail::parse_event_t;
        switch (event) {
            case E::object_start: Enter(false); break;
            case E::array_start: Enter(true); break;
            case E::key:
                if (!frames_.empty()) frames_.back().key = parsed.get<std::string>();
                break;
            case E::object_end:
            case E::array_end:
                if (!frames_.empty()) frames_.pop_back();
                Next();
                break;
            case E::value: Next(); break;
        }
        (void)depth;
        return true;
    }
    std::string Path() const {
        std::string out;
        for (const Frame& f : frames_) out += f.array ? "/" + std::to_string(f.index) : "/" + reading::PointerKey(f.key);
        return out.empty() ? "/" : out;
    }

private:
    struct Frame {
        bool array = false;
        size_t index = 0;
        std::string key;
    };
    void Enter(bool array) { frames_.push_back({array, 0, {}}); }
    void Next() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    }
    std::vector<Frame> frames_;
};

// The path of the number a parse stopped at: the text parsed again, this
// time following every event. Following them costs the parser a rescan of
// each container as it closes, so only a file that failed pays it.
std::string PathOfFailure(std::string_view text) {
    JsonPathTracker where;
    try {
        const json discarded = json::parse(
            text.begin(), text.end(),
            [&where](int depth, nlohmann::detail::parse_event_t event, json& parsed) {
                return where.Event(depth, event, parsed);
            },
            true, true);
        (void)discarded;
    } catch (const json::exception&) {
    }
    return where.Path();
}

}  // namespace

bool ParseJsonText(std::string_view text, const std::string& file, json& doc, std::vector<std::string>& problems) {
    try {
        doc = json::parse(text.begin(), text.end(), nullptr, true, true);
        return true;
    } catch (const json::parse_error& e) {
        // Line and column of the byte the parser stopped at.
        const size_t stop = e.byte == 0 ? 0 : std::min<size_t>(e.byte - 1, text.size());
        size_t line = 1, column = 1;
        for (size_t i = 0; i < stop; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string detail = e.what();
        if (size_t c = detail.find("column "); c != std::string::npos) {
            if (size_t colon = detail.find(": ", c); colon != std::string::npos) detail = detail.substr(colon + 2);
        } else if (size_t colon = detail.find("] "); colon != std::string::npos) {
            detail = detail.substr(colon + 2);
        }
        problems.push_back(file + ": malformed JSON at line " + std::to_string(line) + ", column " +
                           std::to_string(column) + ": " + Excerpt(detail, 120));
        return false;
    } catch (const json::exception&) {
        // A number beyond what a double holds (1e400).
        problems.push_back(file + ": " + PathOfFailure(text) + ": a number too large to use");
        return false;
    }
}

bool ParseJsonFile(const std::string& file, json& doc, std::vector<std::string>& problems) {
    std::string text, error;
    if (!ReadBoundedFile(file, kMaxJsonFileBytes, text, error)) {
        problems.push_back(file + ": " + error);
        return false;
    }
    return ParseJsonText(text, file, doc, problems);
}

}  // namespace engine
