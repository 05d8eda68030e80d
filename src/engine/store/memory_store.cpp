/*
 * Keeps the values in one map in memory, each an integer or a text. The setters change the map
 * before they call Written, because SqliteStore saves by reading the values back through All.
 */
#include "engine/store/store.h"

namespace engine {

int32_t MemoryStore::GetInt(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    const int32_t* v = std::get_if<int32_t>(&it->second);
    // A key that holds a text reads as 0, the same as a missing key.
    return v ? *v : 0;
}

std::string MemoryStore::GetText(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string();
}

void MemoryStore::SetInt(std::string_view key, int32_t value) {
    std::string k(key);
    Put(k, value);
    Written(k, Value(value));
}

void MemoryStore::SetText(std::string_view key, std::string_view value) {
    std::string k(key);
    Value v(std::in_place_type<std::string>, value);
    Put(k, v);
    Written(k, v);
}

std::map<std::string, KeyValueStore::Value> MemoryStore::All() const {
    return {values_.begin(), values_.end()};
}

// Does not call Written, so SqliteStore can load rows without saving them again.
void MemoryStore::Put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
}

void MemoryStore::Written(const std::string& key, const Value& value) {
    // SqliteStore calls this after its save attempt, so onWrite runs even when that save failed.
    if (onWrite) onWrite(key, value);
}

}  // namespace engine
