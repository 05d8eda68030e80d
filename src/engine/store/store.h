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

#include "engine/store/save_file_lock.h"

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

    // True while every value written this session is kept where the store
    // keeps it; a file that failed to take a write reports which keys it lost
    // in UnsavedReport ("" while all is saved).
    virtual bool AllSaved() const { return true; }
    virtual std::string UnsavedReport() const { return {}; }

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

// Whose file the store is given. The game's own save (in its own save folder)
// is mended or set aside when damaged; a file named on the command line that
// is not a healthy progress store is refused and never touched.
enum class StoreFile { OwnSave, Given };

// The store kept in a SQLite file. Opening never throws:
// - a path that is not a regular file (folder, device, pipe, a link to
//   nothing) is refused: never opened for writing, renamed or waited on;
// - a save another game has open is read, and this store saves nothing;
// - a damaged own save is moved aside (kept), its indexes are rebuilt on a
//   copy and every row that can still be read goes into a new save;
// - an own save that can be read but not written (a read-only folder, a full
//   disk) is read; writes are kept in memory and saved once it can be written.
// Each of these is written to the log (one line when saving stops, one when it
// resumes), and the own save then plays on from memory.
// A Given file is the run's to read and write: one that is not a progress
// store, is damaged, is open in another game, or cannot be opened and written
// (no folder, no permission, a loop of links, a lock another program holds, a
// read-only file) is refused and left untouched, with Refusal() saying why and
// nothing logged (the caller reports it and stops).
class SqliteStore : public MemoryStore {
public:
    SqliteStore(std::string path, const DebugLog& log, StoreFile kind = StoreFile::OwnSave);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    const std::string& Path() const { return path_; }
    // False while writes only reach memory.
    bool Persistent() const { return db_ != nullptr; }
    // Where a damaged file was moved this session ("" if none was).
    const std::string& MovedAsidePath() const { return movedAside_; }
    // How many keys of a damaged file went into the new save.
    int RecoveredKeys() const { return recovered_; }
    // Why the file was refused and left untouched ("" when it was not).
    const std::string& Refusal() const { return refusal_; }
    // True when another game had the save open: it was read, nothing is saved.
    bool SharedWithAnotherGame() const { return shared_; }
    bool AllSaved() const override { return unsaved_.empty() || !refusal_.empty(); }
    // The path, the keys not in the file (the first few) and why.
    std::string UnsavedReport() const override;

private:
    enum class OpenResult { Ok, Damaged, Foreign, Failed };
    void Open();
    OpenResult OpenWritable(std::string& reason, bool loadRows);
    bool LoadRows(sqlite3* db, std::string& reason);
    bool ReadWithoutWriting(std::string& reason);
    void Recover(const std::string& reason);
    bool MoveAside(std::string& reason);
    void Refuse(const std::string& why);
    void Close();
    bool Save(const std::string& key, const Value& value, std::string& reason);
    bool SaveUnsaved(std::string& reason);
    void Written(const std::string& key, const Value& value) override;

    std::string path_;
    const DebugLog& log_;
    StoreFile kind_;
    SaveFileLock lock_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::string movedAside_;
    std::string refusal_;
    int recovered_ = 0;
    bool shared_ = false;
    // Writes try to open the file again (it could not be written at open).
    bool retryOpen_ = false;
    // Saving has stopped (logged once); cleared, with a log line, when every
    // kept value is saved again.
    bool savingStopped_ = false;
    // Keys whose last write did not reach the file; saved again on the next
    // write that succeeds and when the store closes.
    std::set<std::string> unsaved_;
    // Why the write that stopped saving failed.
    std::string lastFailure_;
};

}  // namespace engine
