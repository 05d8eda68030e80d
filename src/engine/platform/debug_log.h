// The debug log: plain lines for developers. Lines go to every attached sink
// (standard error in play, the trace in headless runs, a list in tests).
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DebugLog {
public:
    using Sink = std::function<void(std::string_view)>;

    void Write(std::string_view line) const {
        for (const auto& s : sinks_) s(line);
    }
    void AddSink(Sink sink) { sinks_.push_back(std::move(sink)); }
    void ClearSinks() { sinks_.clear(); }

private:
    std::vector<Sink> sinks_;
};

}  // namespace engine
