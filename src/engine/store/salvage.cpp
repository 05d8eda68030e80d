#include "engine/store/salvage.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace engine {

namespace {

// Keys and texts longer than this are not the game's; a damaged length field
// must not make one row cost the memory of the whole file.
constexpr int kMaxFieldBytes = 1 << 20;

bool ReadRow(sqlite3_stmt* st, int keyCol, std::map<std::string, KeyValueStore::Value>& rows) {
    if (sqlite3_column_type(st, keyCol) != SQLITE_TEXT) return false;
    const int keyBytes = sqlite3_column_bytes(st, keyCol);
    if (keyBytes <= 0 || keyBytes > kMaxFieldBytes) return false;
    const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, keyCol));
    if (!k) return false;
    std::string key(k, static_cast<size_t>(keyBytes));
    switch (sqlite3_column_type(st, keyCol + 1)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(st, keyCol + 1);
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
            rows[key] = static_cast<int32_t>(v);
            return true;
        }
        case SQLITE_TEXT: {
            const int n = sqlite3_column_bytes(st, keyCol + 1);
            if (n > kMaxFieldBytes) return false;
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, keyCol + 1));
            rows[key] = std::string(t ? t : "", static_cast<size_t>(n));
            return true;
        }
        default: return false;
    }
}

bool IntegrityOk(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK) return false;
    bool ok = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0) &&
              std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
    sqlite3_finalize(st);
    return ok;
}

// Reads the table in rowid order; where a page cannot be read, seeks past it
// with growing steps, so intact pages after a damaged one are still found.
void ScanByRowid(sqlite3* db, std::map<std::string, KeyValueStore::Value>& rows) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT rowid, key, value FROM progress WHERE rowid > ?1 ORDER BY rowid", -1, &st,
                           nullptr) != SQLITE_OK)
        return;
    sqlite3_int64 last = std::numeric_limits<sqlite3_int64>::min();
    sqlite3_int64 skip = 1;
    for (int attempt = 0; attempt < 128; ++attempt) {
        sqlite3_bind_int64(st, 1, last);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            last = sqlite3_column_int64(st, 0);
            ReadRow(st, 1, rows);
        }
        sqlite3_reset(st);
        if (rc == SQLITE_DONE) break;
        if (last > std::numeric_limits<sqlite3_int64>::max() - skip) break;
        last = last == std::numeric_limits<sqlite3_int64>::min() ? skip : last + skip;
        skip = skip < (std::numeric_limits<sqlite3_int64>::max() >> 2) ? skip * 2 : skip;
    }
    sqlite3_finalize(st);
}

}  // namespace

SalvageResult SalvageRows(std::string_view bytes) {
    SalvageResult out;
    if (bytes.size() < 512) return out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return out;
    }
    // The copy belongs to SQLite once handed over; resizeable so REINDEX can
    // grow a file that was cut short.
    // Whole pages only: a page cut short is dropped, so that whatever points
    // past the end reads as damage rather than as zeros.
    const auto* head = reinterpret_cast<const unsigned char*>(bytes.data());
    uint32_t pageSize = (uint32_t{head[16]} << 8) | head[17];
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) pageSize = 4096;
    const uint64_t pages = bytes.size() / pageSize;
    if (pages == 0) {
        sqlite3_close(db);
        return out;
    }
    const sqlite3_int64 size = static_cast<sqlite3_int64>(pages * pageSize);
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(size)));
    if (!copy) {
        sqlite3_close(db);
        return out;
    }
    std::memcpy(copy, bytes.data(), static_cast<size_t>(size));
    // A memory database cannot use the write-ahead log the save was kept in.
    copy[18] = 1;
    copy[19] = 1;
    // The page count the header claims must match what is there, or SQLite
    // refuses to read even the pages that are intact.
    for (int i = 0; i < 4; ++i) copy[28 + i] = static_cast<unsigned char>(pages >> (8 * (3 - i)));
    if (sqlite3_deserialize(db, "main", copy, size, size,
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK) {
        sqlite3_close(db);
        return out;
    }
    // A schema naming pages that were cut off must not hide the pages that are there.
    sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    if (sqlite3_exec(db, "REINDEX", nullptr, nullptr, nullptr) == SQLITE_OK && IntegrityOk(db)) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM progress ORDER BY rowid", -1, &st, nullptr) == SQLITE_OK) {
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) ReadRow(st, 0, out.rows);
            out.repaired = rc == SQLITE_DONE;
        }
        sqlite3_finalize(st);
    }
    if (!out.repaired) {
        out.rows.clear();
        ScanByRowid(db, out.rows);
    }
    sqlite3_close(db);
    return out;
}

}  // namespace engine
