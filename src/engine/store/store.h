// The progress store: a persistent map of text keys to 32-bit integers or
// texts. Reads never fail (a missing key reads as 0 or ""); a write is visible
// to the next read at once. Backends never throw into game code.
//
// Two backends: MemoryStore (tests, headless runs without a file) and
// SqliteStore (play: one row per key in a SQLite file, every write committed
// and synced before it returns, reads served from a cache loaded at open).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class DebugLog;

class KeyValueStore {
public:
    using Value = std::variant<int32_t, std::string>;
    virtual ~KeyValueStore() = default;

    // A key that holds a text (or nothing) reads as 0.
    virtual int32_t GetInt(std::string_view key) const = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    // A key that holds an integer (or nothing) reads as "".
    virtual std::string GetText(std::string_view key) const = 0;
    virtual void SetText(std::string_view key, std::string_view value) = 0;
    // Every key with its value, in key order (for --dump-store and tests).
    virtual std::map<std::string, Value> All() const = 0;

    // Called after every write (the trace writes a "store" event from here).
    std::function<void(std::string_view key, const Value& value)> onWrite;
};

// The values held in memory, gone when the object is. Also the cache that
// SqliteStore reads from.
class MemoryStore : public KeyValueStore {
public:
    int32_t GetInt(std::string_view key) const override;
    void SetInt(std::string_view key, int32_t value) override;
    std::string GetText(std::string_view key) const override;
    void SetText(std::string_view key, std::string_view value) override;
    std::map<std::string, Value> All() const override;

protected:
    // Stores the value in memory only, without calling onWrite.
    void Put(std::string_view key, Value value);
    // Drops every value from memory, without calling onWrite.
    void Forget() { values_.clear(); }
    // After a value changed: the backend's chance to persist it, then onWrite.
    virtual void Written(const std::string& key, const Value& value);

private:
    std::map<std::string, Value, std::less<>> values_;
};

// The store kept in a SQLite file. Opening never fails: a file that is not a
// database, or fails its integrity check, is renamed aside (kept) and an empty
// store is started at the original path; if the file cannot be used at all the
// store runs from memory for this session. Both cases are written to the log.
class SqliteStore : public MemoryStore {
public:
    SqliteStore(std::string path, const DebugLog& log);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    const std::string& Path() const { return path_; }
    // False when the file could not be opened and writes only reach memory.
    bool Persistent() const { return db_ != nullptr; }
    // Where a damaged file was moved this session ("" if none was).
    const std::string& MovedAsidePath() const { return movedAside_; }

private:
    enum class OpenResult { Ok, Damaged, Failed };
    OpenResult TryOpen(std::string& reason);
    bool MoveAside(std::string& reason);
    void Close();
    bool Save(const std::string& key, const Value& value, std::string& reason);
    void Written(const std::string& key, const Value& value) override;

    std::string path_;
    const DebugLog& log_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::string movedAside_;
    // Keys whose last write did not reach the file; saved again on the next
    // write that succeeds and when the store closes.
    std::set<std::string> unsaved_;
};

}  // namespace engine
