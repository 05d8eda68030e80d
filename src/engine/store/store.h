// The progress store: a persistent map of text keys to 32-bit integers or
// texts. Reads never fail (a missing key reads as 0 or ""); a write is visible
// to the next read at once. Backends never throw into game code.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <map>

namespace engine {

class KeyValueStore {
public:
    using Value = std::variant<int32_t, std::string>;
    virtual ~KeyValueStore() = default;

    virtual int32_t GetInt(std::string_view key) const = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual std::string GetText(std::string_view key) const = 0;
    virtual void SetText(std::string_view key, std::string_view value) = 0;
    // Every key with its value, in key order (for --dump-store and tests).
    virtual std::map<std::string, Value> All() const = 0;

    // Called after every write (the trace writes a "store" event from here).
    std::function<void(std::string_view key, const Value& value)> onWrite;
};

}  // namespace engine
