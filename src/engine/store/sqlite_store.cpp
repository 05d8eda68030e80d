#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/platform/debug_log.h"
#include "engine/store/store.h"

namespace engine {

namespace {

// A lock held by another process gives up after this long; the write is then
// kept in memory and saved with the next one.
constexpr int kBusyTimeoutMs = 200;

bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// Runs a statement; `rows` (if given) receives the first column of its first
// few rows, joined by "; " (the integrity check reports one problem a row).
int RunPragma(sqlite3* db, const char* sql, std::string* rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    int count = 0;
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

SqliteStore::SqliteStore(std::string path, const DebugLog& log) : path_(std::move(path)), log_(log) {
    std::string reason;
    OpenResult result = TryOpen(reason);
    if (result == OpenResult::Damaged) {
        Close();
        // Rows read before the damage showed belong to the file set aside.
        Forget();
        std::string moveReason;
        if (MoveAside(moveReason)) {
            log_.Write("store: " + Quoted(path_) + " is damaged (" + reason + "); moved it to " +
                       Quoted(movedAside_) + " and started an empty store at " + Quoted(path_));
            reason.clear();
            result = TryOpen(reason);
        } else {
            log_.Write("store: " + Quoted(path_) + " is damaged (" + reason + ") and could not be moved aside (" +
                       moveReason + "); it is left untouched and progress is kept in memory only this session");
            return;
        }
    }
    if (result != OpenResult::Ok) {
        Close();
        log_.Write("store: cannot open " + Quoted(path_) + " (" + reason +
                   "); progress is kept in memory only this session");
    }
}

SqliteStore::~SqliteStore() {
    if (db_ && !unsaved_.empty()) {
        auto all = All();
        std::string reason;
        for (auto it = unsaved_.begin(); it != unsaved_.end();) {
            if (Save(*it, all[*it], reason)) {
                it = unsaved_.erase(it);
            } else {
                ++it;
            }
        }
        if (!unsaved_.empty())
            log_.Write("store: " + std::to_string(unsaved_.size()) + " values could not be saved to " +
                       Quoted(path_) + " (" + reason + ")");
    }
    Close();
}

SqliteStore::OpenResult SqliteStore::TryOpen(std::string& reason) {
    // A file that does not even start like a database is set aside before
    // SQLite opens it: opening would clear the journal files lying beside it.
    if (std::FILE* f = std::fopen(path_.c_str(), "rb")) {
        char header[16] = {};
        size_t n = std::fread(header, 1, sizeof header, f);
        std::fclose(f);
        static const char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                        'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
        if (n > 0 && (n < sizeof header || std::memcmp(header, kMagic, sizeof header) != 0)) {
            reason = "file is not a database";
            return OpenResult::Damaged;
        }
    }
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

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
    rc = RunPragma(db_, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) return fail(rc);
    if (mode != "wal") log_.Write("store: " + Quoted(path_) + " keeps journal mode " + mode + " (WAL refused)");
    rc = RunPragma(db_, "PRAGMA synchronous=FULL", nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    // No declared type on value: SQLite keeps integers as integers and texts
    // as texts, which is the store's kind of each key.
    rc = RunPragma(db_, "CREATE TABLE IF NOT EXISTS progress (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)",
                   nullptr);
    if (rc != SQLITE_OK) return fail(rc);

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM progress", -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        // The table exists with another shape: this is not our file.
        reason = std::string("not a progress store: ") + sqlite3_errmsg(db_);
        return OpenResult::Damaged;
    }
    int skipped = 0;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_blob(select, 0));
        std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        switch (sqlite3_column_type(select, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 v = sqlite3_column_int64(select, 1);
                if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
                    ++skipped;
                } else {
                    Put(key, static_cast<int32_t>(v));
                }
                break;
            }
            case SQLITE_TEXT: {
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
                Put(key, std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(select, 1))));
                break;
            }
            default: ++skipped;
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return fail(rc);
    if (skipped > 0)
        log_.Write("store: " + Quoted(path_) + ": ignored " + std::to_string(skipped) +
                   " rows that hold neither a 32-bit integer nor a text");

    rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO progress (key, value) VALUES (?1, ?2)", -1, &upsert_,
                            nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    return OpenResult::Ok;
}

bool SqliteStore::MoveAside(std::string& reason) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string target = path_ + ".damaged";
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
        target = path_ + ".damaged-" + std::to_string(n);
    fs::rename(path_, target, ec);
    if (ec) {
        reason = ec.message();
        return false;
    }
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
    if (upsert_) sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqliteStore::Save(const std::string& key, const Value& value, std::string& reason) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int64(upsert_, 2, *i);
    } else {
        const std::string& t = std::get<std::string>(value);
        sqlite3_bind_text(upsert_, 2, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
    int rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE) reason = sqlite3_errmsg(db_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return rc == SQLITE_DONE;
}

void SqliteStore::Written(const std::string& key, const Value& value) {
    if (db_) {
        std::string reason;
        if (Save(key, value, reason)) {
            unsaved_.erase(key);
            if (!unsaved_.empty()) {
                auto all = All();
                for (auto it = unsaved_.begin(); it != unsaved_.end();)
                    it = Save(*it, all[*it], reason) ? unsaved_.erase(it) : std::next(it);
                if (unsaved_.empty()) log_.Write("store: earlier unsaved values are now saved to " + Quoted(path_));
            }
        } else if (unsaved_.insert(key).second) {
            log_.Write("store: could not save \"" + key + "\" to " + Quoted(path_) + " (" + reason +
                       "); the value is kept for this session and saved with a later write");
        }
    }
    MemoryStore::Written(key, value);
}

}  // namespace engine
