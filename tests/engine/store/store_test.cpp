// The progress store: both backends behave alike key by key; the SQLite file
// survives a reopen, is written through at once, and a damaged file is set
// aside (never deleted) with a log line while play goes on with every row that
// could be read from it. The store touches nothing that is not its own.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/debug_log.h"
#include "engine/store/store.h"
#include "store_fixture.h"

using engine::KeyValueStore;
using engine::MemoryStore;
using engine::SqliteStore;

namespace {

// ---------------------------------------------------------------- operations

struct Step {
    // The Int operations use number and the Text ones use text; the helpers below leave the other
    // field at its default.
    enum Op { SetInt, SetText, ExpectInt, ExpectText } op;
    std::string key;
    int32_t number = 0;
    std::string text;
};
Step SetI(std::string k, int32_t v) { return {Step::SetInt, std::move(k), v, {}}; }
Step SetT(std::string k, std::string v) { return {Step::SetText, std::move(k), 0, std::move(v)}; }
Step GetI(std::string k, int32_t v) { return {Step::ExpectInt, std::move(k), v, {}}; }
Step GetT(std::string k, std::string v) { return {Step::ExpectText, std::move(k), 0, std::move(v)}; }

struct OpCase {
    const char* name;
    std::vector<Step> steps;
};

const std::vector<OpCase>& OpCases() {
    // Built once and returned by reference, so the cases keep their addresses. The SQLite test
    // relies on that when it works out a case's index by pointer subtraction.
    static const std::vector<OpCase> cases = {
        {"missing keys read as nothing", {GetI("TotalStars", 0), GetT("Safe", "")}},
        {"int round trip", {SetI("TotalStars", 11), GetI("TotalStars", 11)}},
        {"text round trip", {SetT("Safe", "Level-7"), GetT("Safe", "Level-7")}},
        {"latest write wins", {SetI("3star", 3), SetI("3star", 1), GetI("3star", 1)}},
        {"int key read as text is empty", {SetI("Unlock5", 1), GetT("Unlock5", "")}},
        {"text key read as int is zero", {SetT("Safe", "12"), GetI("Safe", 0)}},
        {"a write of the other kind replaces the kind",
         {SetI("Mixed", 4), SetT("Mixed", "four"), GetI("Mixed", 0), GetT("Mixed", "four"), SetI("Mixed", 5),
          GetT("Mixed", ""), GetI("Mixed", 5)}},
        {"keys are case-sensitive",
         {SetI("TotalStars", 9), GetI("totalstars", 0), GetI("TotalStars ", 0), SetI("totalstars", 2),
          GetI("TotalStars", 9)}},
        {"32-bit extremes",
         {SetI("Low", std::numeric_limits<int32_t>::min()), SetI("High", std::numeric_limits<int32_t>::max()),
          GetI("Low", std::numeric_limits<int32_t>::min()), GetI("High", std::numeric_limits<int32_t>::max())}},
        {"empty text is kept as a text", {SetT("Safe", "Level-2"), SetT("Safe", ""), GetT("Safe", "")}},
        {"texts keep every byte",
         {SetT("Odd", std::string("quote\" back\\ new\nline \xc3\xa9 nul\0end", 30)),
          GetT("Odd", std::string("quote\" back\\ new\nline \xc3\xa9 nul\0end", 30))}},
        {"keys with spaces and symbols", {SetI("key with space", 1), SetI("key#2", 2), GetI("key with space", 1),
                                          GetI("key#2", 2), GetI("key", 0)}},
    };
    return cases;
}

void RunSteps(KeyValueStore& store, const std::vector<Step>& steps, bool readsOnly) {
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        // The trace puts the step's index and key into a failure message, which tells apart
        // repeated reads of one key, as in the "Mixed" case.
        SCOPED_TRACE("step " + std::to_string(i) + " key \"" + s.key + "\"");
        switch (s.op) {
            case Step::SetInt:
                if (!readsOnly) store.SetInt(s.key, s.number);
                break;
            case Step::SetText:
                if (!readsOnly) store.SetText(s.key, s.text);
                break;
            case Step::ExpectInt:
                EXPECT_EQ(store.GetInt(s.key), s.number);
                break;
            case Step::ExpectText:
                EXPECT_EQ(store.GetText(s.key), s.text);
                break;
        }
    }
}

// The final value of every written key, as the steps leave it.
std::map<std::string, KeyValueStore::Value> FinalValues(const std::vector<Step>& steps) {
    // Replays just the writes, so a later one replaces both value and kind: "Mixed" goes from 4 to
    // "four" to 5 and ends as an int. A key that is merely read stays absent, so the missing-keys
    // case expects an empty map, not zeros.
    std::map<std::string, KeyValueStore::Value> out;
    for (const Step& s : steps) {
        if (s.op == Step::SetInt) out[s.key] = s.number;
        if (s.op == Step::SetText) out[s.key] = s.text;
    }
    return out;
}

TEST(StoreOperations, MemoryBackend) {
    for (const OpCase& c : OpCases()) {
        SCOPED_TRACE(c.name);
        // A fresh store for each case, because keys such as "TotalStars" and "Safe" recur and
        // leftovers would upset the comparison of the whole map.
        MemoryStore store;
        RunSteps(store, c.steps, false);
        EXPECT_EQ(store.All(), FinalValues(c.steps));
    }
}

TEST(StoreOperations, SqliteBackendAndReopen) {
    TempDir dir;
    LogLines log;
    for (const OpCase& c : OpCases()) {
        SCOPED_TRACE(c.name);
        // The case's position names its file, so the first case uses ops0.db and the next ops1.db.
        // Separate files keep one case's rows out of another's.
        std::string path = (dir / (std::string("ops") + std::to_string(&c - OpCases().data()) + ".db")).string();
        {
            SqliteStore store(path, log.log);
            // Checked first, because a store that had fallen back to memory would pass the reads
            // below without touching the file.
            ASSERT_TRUE(store.Persistent());
            RunSteps(store, c.steps, false);
            EXPECT_EQ(store.All(), FinalValues(c.steps));
        }
        // The final state of each case survives closing and opening again.
        SqliteStore reopened(path, log.log);
        EXPECT_EQ(reopened.All(), FinalValues(c.steps));
        for (const auto& [key, value] : FinalValues(c.steps)) {
            // The kind must survive the reopen as well as the value: the getter of the other kind
            // has to give its default, "" or 0, and not a converted value.
            if (const int32_t* i = std::get_if<int32_t>(&value)) {
                EXPECT_EQ(reopened.GetInt(key), *i) << key;
                EXPECT_EQ(reopened.GetText(key), "") << key;
            } else {
                EXPECT_EQ(reopened.GetText(key), std::get<std::string>(value)) << key;
                EXPECT_EQ(reopened.GetInt(key), 0) << key;
            }
        }
    }
    // One log serves all the cases, so a warning from any open, write or reopen fails here.
    EXPECT_EQ(log.lines, std::vector<std::string>{});
}

TEST(StoreOperations, OnWriteSeesEveryWriteInOrder) {
    TempDir dir;
    LogLines log;
    MemoryStore memory;
    SqliteStore sqlite((dir / "w.db").string(), log.log);
    for (KeyValueStore* store : std::vector<KeyValueStore*>{&memory, &sqlite}) {
        std::vector<std::pair<std::string, KeyValueStore::Value>> seen;
        // The handler refers to locals of this loop pass while the stores live on after it.
        // Nothing may write to a store after its pass unless the handler is replaced first.
        store->onWrite = [&](std::string_view key, const KeyValueStore::Value& v) {
            // A write is readable from inside its own notice.
            if (std::holds_alternative<int32_t>(v)) {
                EXPECT_EQ(store->GetInt(key), std::get<int32_t>(v));
            }
            seen.emplace_back(std::string(key), v);
        };
        store->SetInt("HasCheckUpdate", 1);
        store->SetText("Safe", "Level-3");
        // Writing the value the key already holds still sends a notice, so listeners count writes,
        // not changes.
        store->SetInt("HasCheckUpdate", 1);
        std::vector<std::pair<std::string, KeyValueStore::Value>> expected = {
            {"HasCheckUpdate", 1}, {"Safe", std::string("Level-3")}, {"HasCheckUpdate", 1}};
        EXPECT_EQ(seen, expected);
    }
}

// ---------------------------------------------------------------- durability

TEST(SqliteStore, AWriteThatReturnedIsInTheFileWhileTheStoreIsOpen) {
    TempDir dir;
    LogLines log;
    std::string path = (dir / "progress.db").string();
    SqliteStore store(path, log.log);
    store.SetInt("TotalStars", 14);
    store.SetText("Safe", "Level-9");
    // The integer 14 is compared as text because RawRead asks SQLite for the column's text form.
    // The read happens with the store still open, so closing it cannot be what saved the row.
    EXPECT_EQ(RawRead(path, "TotalStars"), "14");
    EXPECT_EQ(RawRead(path, "Safe"), "Level-9");
    // A key that was never written has no row at all; the file does not hold a default for it.
    EXPECT_EQ(RawRead(path, "Unlock2"), std::nullopt);
}

TEST(SqliteStore, CacheServesReadsAfterTheFileChangesUnderneath) {
    // Reads come from the cache loaded at open, not from the file.
    TempDir dir;
    LogLines log;
    std::string path = (dir / "progress.db").string();
    SqliteStore store(path, log.log);
    store.SetInt("TotalStars", 3);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // No transaction is open on this connection, so the update commits at once. The file then
    // holds 99 while the store goes on answering 3.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE progress SET value = 99 WHERE key = 'TotalStars'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(store.GetInt("TotalStars"), 3);
}

TEST(SqliteStore, FailedWriteIsLoggedKeptAndSavedLater) {
    TempDir dir;
    LogLines log;
    std::string path = (dir / "progress.db").string();
    // Held by pointer so that the test can close the store partway through and open the same file
    // again.
    auto store = std::make_unique<SqliteStore>(path, log.log);
    store->SetInt("TotalStars", 5);

    // Another connection holds the write lock: the store's write cannot commit.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // An exclusive transaction takes its lock at once, without waiting for a first write, so the
    // store's next write is sure to meet it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    int notices = 0;
    // Set after the first write, so the count covers just the write made under the lock.
    store->onWrite = [&](std::string_view, const KeyValueStore::Value&) { ++notices; };
    // A write that cannot reach the file still counts for the caller: it does not throw, the new
    // value is readable and the notice goes out. The sole sign of trouble is one log line with the
    // key and the path.
    EXPECT_NO_THROW(store->SetInt("TotalStars", 8));
    EXPECT_EQ(store->GetInt("TotalStars"), 8);
    EXPECT_EQ(notices, 1);
    ASSERT_EQ(log.lines.size(), 1u) << log.All();
    EXPECT_NE(log.lines[0].find("\"TotalStars\""), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.lines[0];
    // The other connection changed nothing, so rolling back just releases its lock.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // The next write that succeeds also saves the one that could not be.
    store->SetInt("Unlock2", 1);
    // Nobody has set TotalStars again since the failed attempt. The 8 reached the file together
    // with Unlock2, so the store must remember which keys are still unsaved.
    EXPECT_EQ(RawRead(path, "TotalStars"), "8");
    store.reset();
    // The old store is closed first, so these values can come from nowhere but the file.
    SqliteStore reopened(path, log.log);
    EXPECT_EQ(reopened.GetInt("TotalStars"), 8);
    EXPECT_EQ(reopened.GetInt("Unlock2"), 1);
}

TEST(SqliteStore, UnusableLocationRunsFromMemoryAndSaysSo) {
    TempDir dir;
    LogLines log;
    // SQLite creates a missing file but not a missing folder, so this open has to fail.
    std::string path = (dir / "no-such-folder" / "progress.db").string();
    SqliteStore store(path, log.log);
    EXPECT_FALSE(store.Persistent());
    // Exactly one line is expected, with both the path and the word "memory", so a reader of the
    // log can tell that progress will not be kept.
    ASSERT_EQ(log.lines.size(), 1u) << log.All();
    EXPECT_NE(log.lines[0].find(path), std::string::npos);
    EXPECT_NE(log.lines[0].find("memory"), std::string::npos);
    store.SetText("Safe", "Level-4");
    EXPECT_EQ(store.GetText("Safe"), "Level-4");
    // The fallback must not create the folder or the file later, when a write arrives.
    EXPECT_FALSE(fs::exists(path));
}

// ---------------------------------------------------------------- damage

// A real store file with enough rows to span several pages.
std::string MakeRealStoreFile(const TempDir& dir) {
    std::string path = (dir / "source.db").string();
    {
        engine::DebugLog quiet;
        SqliteStore store(path, quiet);
        // Each value can be worked out from its key: Key0 holds 1500 times 'a', Key3 'd' and Key23
        // 'x'. The damage test uses this to check recovered rows. 24 values of 1500 characters
        // make at least 36,000 bytes.
        for (int i = 0; i < 24; ++i) store.SetText("Key" + std::to_string(i), std::string(1500, char('a' + i)));
    }
    // Read after the block above has closed the store, so the bytes are those of a finished file.
    std::string bytes = ReadFile(path);
    fs::remove(path);
    return bytes;
}

struct DamageCase {
    const char* name;
    // Takes the bytes of a sound store file and returns the damaged ones; a case may ignore its
    // input and make up its own.
    std::function<std::string(const std::string& realFile)> bytes;
};

TEST(SqliteStore, DamagedFileIsMovedAsideKeptAndLogged) {
    const std::vector<DamageCase> cases = {
        {"garbage bytes", [](const std::string&) { return std::string("these are not the bytes of a store\n", 36) +
                                                          std::string(5000, '\x5a'); }},
        {"database header then garbage",
         [](const std::string& real) { return real.substr(0, 100) + std::string(8000, '\x11'); }},
        {"truncated database", [](const std::string& real) { return real.substr(0, real.size() / 2 + 100); }},
        {"pages overwritten in the middle",
         [](const std::string& real) {
             std::string b = real;
             // Overwrites bytes 4096 to 12287 with the low byte of i * 7, so 4096 gives 0 and 4097
             // gives 7. The first 4096 bytes stay intact, so the header still looks right and the
             // damage shows only further in.
             for (size_t i = 4096; i < b.size() && i < 4096 * 3; ++i) b[i] = char(i * 7);
             return b;
         }},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every pass gets the same folder name, as it comes from the test. This works because the
        // folder of the previous pass is removed before the next one is made.
        TempDir dir;
        LogLines log;
        std::string damaged = c.bytes(MakeRealStoreFile(dir));
        std::string path = (dir / "progress.db").string();
        WriteFile(path, damaged);

        {
            SqliteStore store(path, log.log);
            // Damage does not push the store into memory: it starts a new file at the original
            // path.
            EXPECT_TRUE(store.Persistent());
            // Whatever could be read back is exactly what was written.
            EXPECT_EQ(store.All().size(), static_cast<size_t>(store.RecoveredKeys()));
            // The digits after "Key" give the letter back: for Key3, 'a' + 3 is 'd'. A half-read
            // or mixed-up row would fail here.
            for (const auto& [key, value] : store.All())
                EXPECT_TRUE(std::get<std::string>(value) == std::string(1500, char('a' + std::stoi(key.substr(3)))))
                    << key;
            // An assertion that stops the test, since the next checks need a real path to read
            // from.
            ASSERT_FALSE(store.MovedAsidePath().empty());
            // Kept byte for byte where the log says.
            EXPECT_EQ(ReadFile(store.MovedAsidePath()), damaged);
            ASSERT_EQ(log.lines.size(), 1u) << log.All();
            EXPECT_NE(log.lines[0].find("\"" + path + "\""), std::string::npos) << log.lines[0];
            EXPECT_NE(log.lines[0].find("\"" + store.MovedAsidePath() + "\""), std::string::npos) << log.lines[0];
            // Has to come after the checks above: "Safe" would raise the key count, and it has no
            // number after its third character for the loop to parse.
            store.SetText("Safe", "Level-2");
        }
        // The new store at the original path works and persists.
        SqliteStore reopened(path, log.log);
        EXPECT_EQ(reopened.GetText("Safe"), "Level-2");
        // The second open finds a sound file, so nothing is moved again.
        EXPECT_TRUE(reopened.MovedAsidePath().empty());
    }
}

TEST(SqliteStore, RepeatedDamageNeverOverwritesAnEarlierCopy) {
    TempDir dir;
    LogLines log;
    std::string path = (dir / "progress.db").string();
    std::vector<std::string> asides;
    for (int round = 0; round < 3; ++round) {
        WriteFile(path, "damaged copy number " + std::to_string(round) + std::string(3000, '!'));
        // Closed at the end of each round, before the next round overwrites the file at the same
        // path.
        SqliteStore store(path, log.log);
        asides.push_back(store.MovedAsidePath());
    }
    // The first copy gets the plain suffix and later ones count from 2. A name already taken is
    // skipped, not replaced.
    EXPECT_EQ(asides, (std::vector<std::string>{path + ".damaged", path + ".damaged-2", path + ".damaged-3"}));
    // The fixed text is 20 characters and the round's digit is the 21st, so this comparison shows
    // that each copy still holds its own round's bytes.
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(ReadFile(asides[round]).substr(0, 21), "damaged copy number " + std::to_string(round));
}

TEST(SqliteStore, JournalFilesMoveWithTheDamagedFile) {
    // Left behind, an old journal could be replayed into the new store.
    TempDir dir;
    LogLines log;
    std::string path = (dir / "progress.db").string();
    WriteFile(path, "garbage" + std::string(4000, '#'));
    // SQLite looks for a write-ahead log under the database's name plus "-wal", which is how a
    // stale one would be picked up by a new file at this path.
    WriteFile(path + "-wal", "old journal bytes");
    {
        SqliteStore store(path, log.log);
        EXPECT_EQ(store.MovedAsidePath(), path + ".damaged");
        store.SetInt("TotalStars", 3);
    }
    // The suffix follows the new name, so the moved database and its journal still form a pair
    // that SQLite would recognise.
    EXPECT_EQ(ReadFile(path + ".damaged-wal"), "old journal bytes");
    SqliteStore reopened(path, log.log);
    // Comparing the whole map shows that nothing from the old journal slipped in beside the one
    // key written.
    EXPECT_EQ(reopened.All(), (std::map<std::string, KeyValueStore::Value>{{"TotalStars", 3}}));
}

TEST(SqliteStore, ForeignDatabaseIsSetAsideNotReused) {
    // A valid database whose progress table has another shape is not ours.
    TempDir dir;
    LogLines log;
    std::string path = (dir / "progress.db").string();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The file is sound and the table name matches, so neither an integrity check nor a look at
    // the name is enough; the columns must be compared too.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE progress (id INTEGER PRIMARY KEY, blob BLOB)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    SqliteStore store(path, log.log);
    EXPECT_TRUE(store.Persistent());
    EXPECT_EQ(store.MovedAsidePath(), path + ".damaged");
    // Another program's data is kept, not dropped, just like a damaged store.
    EXPECT_TRUE(fs::exists(path + ".damaged"));
    store.SetInt("TotalStars", 1);
    // RawRead selects the key and value columns, so it succeeds only if the table at the original
    // path now has the store's own shape.
    EXPECT_EQ(RawRead(path, "TotalStars"), "1");
}

TEST(SqliteStore, RowsOfAnotherTypeAreSkippedWithALogLine) {
    TempDir dir;
    LogLines log;
    std::string path = (dir / "progress.db").string();
    { SqliteStore store(path, log.log); store.SetInt("TotalStars", 2); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // None of these fits the two kinds a store holds: a fraction, an integer above the 32-bit
    // maximum of 2147483647, and a blob.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO progress VALUES ('Real', 1.5), ('Big', 5000000000), ('Blob', x'0102')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    SqliteStore store(path, log.log);
    // One bad row does not condemn the file: the good row is kept and the unusable ones are left
    // out.
    EXPECT_EQ(store.All(), (std::map<std::string, KeyValueStore::Value>{{"TotalStars", 2}}));
    // The three rows share a single line that gives their count, so a file with many such rows
    // does not flood the log.
    ASSERT_EQ(log.lines.size(), 1u) << log.All();
    EXPECT_NE(log.lines[0].find("ignored 3"), std::string::npos) << log.lines[0];
}

}  // namespace
