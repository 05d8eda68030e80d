#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/platform/debug_log.h"
#include "engine/store/salvage.h"
#include "engine/store/save_folder_sync.h"
#include "engine/store/store.h"

namespace engine {

namespace {

// A lock held by another process gives up after this long; the write is then
// kept in memory and saved with the next one.
constexpr int kBusyTimeoutMs = 200;

bool IsDamage(int rc) {
    // Extended result codes carry the primary code in their low byte: 267 & 0xff is 11,
    // SQLITE_CORRUPT.
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

const char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};

// Runs a statement; `rows` (if given) receives the first column of its first
// few rows, joined by "; " (the integrity check reports one problem a row).
int RunPragma(sqlite3* db, const char* sql, std::string* rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    int count = 0;
    // Rows after the fourth are still stepped through, so that rc ends as SQLITE_DONE or as the
    // error that stopped the statement.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (rows && count < 4) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            std::string row = text ? reinterpret_cast<const char*>(text) : "";
            for (char& c : row)
                if (c == '\n') c = ' ';
            if (count > 0) *rows += "; ";
            *rows += row;
        }
        ++count;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

SqliteStore::SqliteStore(std::string path, const DebugLog& log, StoreFile kind)
    : path_(std::move(path)), log_(log), kind_(kind) {
    Open();
    // A new, mended or moved-aside file is part of the save folder now.
    if (db_ || !movedAside_.empty()) SaveFolderChanged(path_);
}

void SqliteStore::Open() {
    std::string reason;
    switch (lock_.Take(path_, reason)) {
        case SaveFileLock::Result::NotRegular:
            Refuse("is " + reason);
            return;
        case SaveFileLock::Result::Busy:
            if (kind_ == StoreFile::Given) {
                Refuse("is open in another game");
                return;
            }
            shared_ = true;
            if (ReadWithoutWriting(reason)) {
                log_.Write("store: " + Quoted(path_) +
                           " is open in another game; this game read it and keeps new progress in memory only "
                           "(nothing is saved this session)");
            } else {
                log_.Write("store: " + Quoted(path_) + " is open in another game and cannot be read (" + reason +
                           "); progress is kept in memory only this session");
            }
            return;
        case SaveFileLock::Result::Held: {
            if (kind_ == StoreFile::Given) {
                std::string head;
                size_t size = 0;
                if (lock_.Read(head, 16, size) && size > 0 &&
                    (head.size() < 16 || std::memcmp(head.data(), kMagic, 16) != 0)) {
                    Refuse("is not a progress store (not a SQLite database)");
                    return;
                }
            }
            break;
        }
        case SaveFileLock::Result::Failed:
            if (kind_ == StoreFile::Given) {
                Refuse("cannot be opened (" + reason + ")");
                return;
            }
            break;
        case SaveFileLock::Result::Missing: break;
    }

    OpenResult result = OpenWritable(reason, true);
    if (result == OpenResult::Ok) return;
    Close();
    Forget();
    if (result == OpenResult::Foreign || result == OpenResult::Damaged) {
        if (kind_ == StoreFile::Given) {
            Refuse(result == OpenResult::Foreign ? "is not a progress store (" + reason + ")"
                                                 : "is damaged (" + reason + ")");
            return;
        }
        Recover(reason);
        return;
    }
    // A file named on the command line is for this run to read and write:
    // one that cannot be is refused before anything plays on it.
    if (kind_ == StoreFile::Given) {
        Refuse("cannot be opened and written (" + reason + ")");
        return;
    }
    // The game's own save is there but cannot be written (or not even opened
    // for writing): show the progress it holds, save when it can be written.
    retryOpen_ = true;
    savingStopped_ = true;
    std::string readReason;
    if (lock_.IsHeld() && ReadWithoutWriting(readReason)) {
        log_.Write("store: cannot write to " + Quoted(path_) + " (" + reason +
                   "); its progress was read, and new progress is kept in memory and saved once the file can be "
                   "written");
    } else {
        log_.Write("store: cannot open " + Quoted(path_) + " (" + reason +
                   "); progress is kept in memory only this session");
    }
}

SqliteStore::~SqliteStore() {
    if (!unsaved_.empty() && refusal_.empty()) {
        std::string reason = shared_ ? "another game had it open" : "it cannot be written";
        if (!shared_) {
            if (!db_ && retryOpen_ && OpenWritable(reason, false) != OpenResult::Ok) Close();
            if (db_) SaveUnsaved(reason);
        }
        // A Given file's lost keys are the caller's to report (UnsavedReport).
        if (!unsaved_.empty() && kind_ == StoreFile::OwnSave)
            log_.Write("store: " + std::to_string(unsaved_.size()) + " values could not be saved to " +
                       Quoted(path_) + " (" + reason + ")");
    }
    Close();
    lock_.Release();
}

void SqliteStore::Refuse(const std::string& why) {
    refusal_ = Quoted(path_) + " " + why;
    lock_.Release();
    // A refused file named on the command line ends the run, and the caller
    // says why in one message; the game's own save plays on from memory.
    if (kind_ == StoreFile::OwnSave)
        log_.Write("store: " + refusal_ + "; it is left untouched and progress is kept in memory only this session");
}

std::string SqliteStore::UnsavedReport() const {
    if (unsaved_.empty() || !refusal_.empty()) return {};
    std::string keys;
    size_t listed = 0;
    for (const std::string& key : unsaved_) {
        if (listed == 8) {
            keys += " and " + std::to_string(unsaved_.size() - listed) + " more";
            break;
        }
        keys += (listed++ == 0 ? "\"" : ", \"") + key + "\"";
    }
    return Quoted(path_) + " could not save " + keys + (lastFailure_.empty() ? "" : " (" + lastFailure_ + ")");
}

SqliteStore::OpenResult SqliteStore::OpenWritable(std::string& reason, bool loadRows) {
    // A file that does not even start like a database is set aside before
    // SQLite opens it: opening would clear the journal files lying beside it.
    if (lock_.IsHeld()) {
        std::string head;
        size_t size = 0;
        if (lock_.Read(head, 16, size) && size > 0 &&
            (head.size() < 16 || std::memcmp(head.data(), kMagic, 16) != 0)) {
            reason = "file is not a database";
            return OpenResult::Damaged;
        }
    } else {
        // Never create a file where something that is not one appeared.
        std::string why;
        SaveFileLock::Result r = lock_.Take(path_, why);
        if (r == SaveFileLock::Result::NotRegular || r == SaveFileLock::Result::Busy) {
            reason = why;
            return OpenResult::Failed;
        }
        if (r == SaveFileLock::Result::Held) return OpenWritable(reason, loadRows);
    }
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        reason = "the file is read-only";
        return OpenResult::Failed;
    }
    if (!lock_.IsHeld()) {
        // The file was just made: lock it before anything is written.
        std::string why;
        if (lock_.Take(path_, why) != SaveFileLock::Result::Held) {
            reason = "the new file cannot be locked: " + why;
            return OpenResult::Failed;
        }
    }
    sqlite3_busy_timeout(db_, savingStopped_ ? 0 : kBusyTimeoutMs);

    // Only the game's own table (and its key index) belongs in the file.
    std::string names;
    rc = RunPragma(db_, "SELECT name FROM sqlite_master WHERE name NOT IN ('progress', 'sqlite_autoindex_progress_1')",
                   &names);
    if (rc != SQLITE_OK) return fail(rc);
    if (!names.empty()) {
        reason = "it holds tables that are not the game's: " + names;
        return OpenResult::Foreign;
    }
    std::string tables;
    rc = RunPragma(db_, "SELECT name FROM sqlite_master WHERE name = 'progress'", &tables);
    if (rc != SQLITE_OK) return fail(rc);
    if (!tables.empty()) {
        sqlite3_stmt* probe = nullptr;
        rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM progress LIMIT 0", -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (rc != SQLITE_OK) {
            // The table exists with another shape: this is not our file.
            reason = std::string("not a progress store: ") + sqlite3_errmsg(db_);
            return OpenResult::Foreign;
        }
    }

    // The check comes before anything that writes to the file, so a damaged
    // file is moved aside exactly as it was found.
    std::string check;
    rc = RunPragma(db_, "PRAGMA integrity_check", &check);
    if (rc != SQLITE_OK) return fail(rc);
    if (check != "ok") {
        reason = "integrity check: " + check;
        return OpenResult::Damaged;
    }

    std::string mode;
    rc = RunPragma(db_, (std::string("PRAGMA journal_mode=") + kSaveJournalMode).c_str(), &mode);
    if (rc != SQLITE_OK) return fail(rc);
    if (mode != kSaveJournalMode)
        log_.Write("store: " + Quoted(path_) + " keeps journal mode " + mode + " (" + kSaveJournalMode + " refused)");
    rc = RunPragma(db_, "PRAGMA synchronous=FULL", nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    // No declared type on value: SQLite keeps integers as integers and texts
    // as texts, which is the store's kind of each key.
    rc = RunPragma(db_, "CREATE TABLE IF NOT EXISTS progress (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)",
                   nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    if (loadRows && !LoadRows(db_, reason)) return OpenResult::Damaged;

    rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO progress (key, value) VALUES (?1, ?2)", -1, &upsert_,
                            nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    // A file named for this run must take writes now, not fail at the first
    // one: another program holding its write lock refuses it at the start.
    if (kind_ == StoreFile::Given) {
        rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    return OpenResult::Ok;
}

// Puts rows into memory as they are read, so a false return can leave some of them there; callers
// drop those with Forget.
bool SqliteStore::LoadRows(sqlite3* db, std::string& reason) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM progress", -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        reason = sqlite3_errmsg(db);
        return false;
    }
    int skipped = 0;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_blob(select, 0));
        // Taking the length from SQLite keeps keys with zero bytes inside whole. An empty key
        // gives a null pointer and length 0.
        std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        switch (sqlite3_column_type(select, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 v = sqlite3_column_int64(select, 1);
                // Out-of-range integers are skipped, not cut down: 2147483648 would otherwise turn
                // into -2147483648. The row itself stays in the file.
                if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
                    ++skipped;
                } else {
                    Put(key, static_cast<int32_t>(v));
                }
                break;
            }
            case SQLITE_TEXT: {
                // The text is fetched before its length, so that the byte count is that of the
                // UTF-8 form.
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
                Put(key, std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(select, 1))));
                break;
            }
            default: ++skipped;
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        reason = sqlite3_errmsg(db);
        return false;
    }
    if (skipped > 0)
        log_.Write("store: " + Quoted(path_) + ": ignored " + std::to_string(skipped) +
                   " rows that hold neither a 32-bit integer nor a text");
    return true;
}

bool SqliteStore::ReadWithoutWriting(std::string& reason) {
    // mode=ro needs the shared-memory file of the journal, which a read-only
    // folder cannot hold; immutable reads the file as it lies.
    std::string uri = "file:";
    for (char c : path_) {
        // These characters have a meaning in a URI: "a?b.db" must become "a%3Fb.db", or the name
        // would end at the question mark. buf holds the percent sign, two hex digits and the
        // closing zero.
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            uri += buf;
        } else {
            uri += c;
        }
    }
    // The immutable form takes no locks and ignores changes by others, so it comes second. Each
    // try starts from an empty memory, and `reason` keeps the message of the last failure.
    for (const char* query : {"?mode=ro", "?mode=ro&immutable=1"}) {
        Forget();
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2((uri + query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        bool ok = rc == SQLITE_OK && LoadRows(db, reason);
        if (rc != SQLITE_OK) reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        if (ok) return true;
    }
    Forget();
    return false;
}

// Runs with the connection closed and memory empty. When it gives up, retryOpen_ is still false,
// so later writes do not open the path again and stay in memory.
void SqliteStore::Recover(const std::string& reason) {
    // The bytes as found, before the file is moved: salvage works on a copy.
    constexpr size_t kMaxSalvageBytes = size_t{64} << 20;
    std::string bytes;
    size_t size = 0;
    // Read reports the full size even when it stops at 64 MiB, so a larger file is recognised and
    // not salvaged from a cut-off copy. It is still moved aside, and the new store starts empty.
    bool readable = lock_.Read(bytes, kMaxSalvageBytes, size) && size <= kMaxSalvageBytes &&
                    bytes.size() >= 16 && std::memcmp(bytes.data(), kMagic, 16) == 0;
    std::string moveReason;
    if (!MoveAside(moveReason)) {
        log_.Write("store: " + Quoted(path_) + " is damaged (" + reason + ") and could not be moved aside (" +
                   moveReason + "); it is left untouched and progress is kept in memory only this session");
        return;
    }
    // The lock went with the moved file; the new save gets its own.
    lock_.Release();
    SalvageResult salvage;
    if (readable) salvage = SalvageRows(bytes);
    bytes.clear();

    std::string openReason;
    if (OpenWritable(openReason, true) != OpenResult::Ok) {
        Close();
        Forget();
        log_.Write("store: " + Quoted(path_) + " is damaged (" + reason + "); moved it to " + Quoted(movedAside_) +
                   " but cannot start a new store there (" + openReason +
                   "); progress is kept in memory only this session");
        return;
    }
    std::string saveReason;
    // One transaction puts all salvaged rows into the new file or none, and syncs once instead of
    // once a row.
    bool saved = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const auto& [key, value] : salvage.rows) {
        Put(key, value);
        // After the first failure no more rows are sent to the file, but Put still brings each one
        // into memory.
        saved = saved && Save(key, value, saveReason);
    }
    saved = saved && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!saved) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        // The rollback also undoes rows that were inserted: if the fourth of five fails, all five
        // are unsaved, and the next write tries them again.
        for (const auto& entry : salvage.rows) unsaved_.insert(entry.first);
        savingStopped_ = !unsaved_.empty();
    }
    // Counts the rows brought into memory, even if they are not in the file yet.
    recovered_ = static_cast<int>(salvage.rows.size());
    std::string what = recovered_ == 0
                           ? "started an empty store at " + Quoted(path_)
                           : "recovered " + std::to_string(recovered_) + " keys (" +
                                 (salvage.repaired ? "its key index rebuilt" : "read past the damage") +
                                 ") into a new store at " + Quoted(path_);
    log_.Write("store: " + Quoted(path_) + " is damaged (" + reason + "); moved it to " + Quoted(movedAside_) +
               " and " + what + (saved ? "" : "; they are not saved yet"));
}

bool SqliteStore::MoveAside(std::string& reason) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string target = path_ + ".damaged";
    // Looks for a free name: "save.damaged", then "save.damaged-2" and so on. The "-wal" name must
    // be free too, since the journal moves along and a rename could replace an older one.
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
        target = path_ + ".damaged-" + std::to_string(n);
    fs::rename(path_, target, ec);
    if (ec) {
        reason = ec.message();
        return false;
    }
    // From here the file has moved, so a journal that cannot follow is logged and does not make
    // the move fail.
    movedAside_ = target;
    // A journal left beside the file belongs to it; left behind it would be
    // replayed into the new, empty store.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (fs::exists(path_ + suffix, ec)) {
            fs::rename(path_ + suffix, target + suffix, ec);
            if (ec)
                log_.Write("store: could not move " + Quoted(path_ + suffix) + " beside " + Quoted(target) + " (" +
                           ec.message() + ")");
        }
    }
    return true;
}

void SqliteStore::Close() {
    // The statement goes first, because sqlite3_close_v2 keeps a connection alive while a
    // statement on it remains. Nulling both pointers makes a second Close harmless.
    if (upsert_) sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Needs an open db_ and upsert_. Outside a transaction each call commits by itself; inside
// Recover's it waits for the COMMIT.
bool SqliteStore::Save(const std::string& key, const Value& value, std::string& reason) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int64(upsert_, 2, *i);
    } else {
        const std::string& t = std::get<std::string>(value);
        sqlite3_bind_text(upsert_, 2, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
    int rc = sqlite3_step(upsert_);
    // The message is read before the reset, and the statement is reset after failures too, so that
    // the next Save can bind it again.
    if (rc != SQLITE_DONE) reason = sqlite3_errmsg(db_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return rc == SQLITE_DONE;
}

// Saves the current value of each waiting key, so a key set to 5 and then 7 during an outage is
// written once, as 7. It stops at the first failure: keys already saved are gone from the set,
// while the failed one and those after it stay.
bool SqliteStore::SaveUnsaved(std::string& reason) {
    const auto all = All();
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        auto value = all.find(*it);
        if (value != all.end() && !Save(*it, value->second, reason)) return false;
        it = unsaved_.erase(it);
    }
    return true;
}

void SqliteStore::Written(const std::string& key, const Value& value) {
    if (refusal_.empty() && !shared_) {
        unsaved_.insert(key);
        std::string reason;
        if (!db_ && retryOpen_ && OpenWritable(reason, false) != OpenResult::Ok) Close();
        if (db_ && SaveUnsaved(reason)) {
            SaveFolderChanged(path_);
            if (savingStopped_) {
                savingStopped_ = false;
                sqlite3_busy_timeout(db_, kBusyTimeoutMs);
                log_.Write("store: saving to " + Quoted(path_) + " resumed; every value kept in memory is saved");
            }
        } else if (!savingStopped_) {
            lastFailure_ = reason;
            savingStopped_ = true;
            // A lock that another program holds must not stall every later frame.
            if (db_) sqlite3_busy_timeout(db_, 0);
            if (kind_ == StoreFile::OwnSave)
                log_.Write("store: could not save \"" + key + "\" to " + Quoted(path_) + " (" + reason +
                       "); saving has stopped, and new progress is kept in memory and saved as soon as the file "
                       "can be written");
        }
    }
    MemoryStore::Written(key, value);
}

}  // namespace engine
