// Test helper: the lines of a captured trace that contain every given part.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

inline std::vector<std::string> MatchingLines(std::string_view text, std::initializer_list<std::string> parts) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) break;  // a line still being written is not complete
        const std::string_view line = text.substr(start, end - start);
        bool match = true;
        for (const auto& p : parts) match = match && line.find(p) != std::string_view::npos;
        if (match) out.emplace_back(line);
        start = end + 1;
    }
    return out;
}

}  // namespace test_support
