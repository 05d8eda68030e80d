// The store and the files around it: it refuses what is not a save file of its
// own and leaves it untouched, knows when another game holds the save, mends
// or salvages a damaged save, and still shows the progress of a save it cannot
// write to (read-only folder, full disk), logging once when saving stops and
// once when it resumes.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/debug_log.h"
#include "engine/store/store.h"
#include "store_fixture.h"

using engine::KeyValueStore;
using engine::SqliteStore;
using engine::StoreFile;
using Values = std::map<std::string, KeyValueStore::Value>;

namespace {

// The keys of a player a few levels in.
const Values& PlayerProgress() {
    // Each value is an int32_t or a text, and "Safe" is the one text among the nine keys, so both
    // kinds of value are written and read back. Tests compare the whole map with All(), and that
    // comparison takes in the kind of a value as well as its content.
    static const Values v = {{"1star", 3},          {"2star", 2},      {"3star", 1},
                             {"HasCheckUpdate", 1}, {"Safe", std::string("Level-4")},
                             {"TotalStars", 11},    {"Unlock2", 1},    {"Unlock3", 1},
                             {"Unlock4", 1}};
    return v;
}

// The store is local, so it has closed the file by the time this returns. Callers rely on that:
// they go on to read, cut or write-protect the file with no store of this function still open on
// it.
void WriteProgress(const std::string& path) {
    engine::DebugLog quiet;
    SqliteStore store(path, quiet);
    for (const auto& [key, value] : PlayerProgress()) {
        if (const int32_t* i = std::get_if<int32_t>(&value))
            store.SetInt(key, *i);
        else
            store.SetText(key, std::get<std::string>(value));
    }
}

// Counts lines, not occurrences: a line that holds the word twice still counts once.
size_t CountLinesWith(const LogLines& log, const std::string& word) {
    return static_cast<size_t>(std::count_if(log.lines.begin(), log.lines.end(), [&](const std::string& l) {
        return l.find(word) != std::string::npos;
    }));
}

// ---------------------------------------------------------------- not ours

TEST(StoreFiles, PathsThatAreNotRegularFilesAreNeverTouched) {
    TempDir dir;
    const std::string fifo = (dir / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = (dir / "folder").string();
    fs::create_directory(folder);
    for (const std::string& path : {std::string("/dev/null"), std::string("/dev/zero"), fifo, folder}) {
        for (StoreFile kind : {StoreFile::OwnSave, StoreFile::Given}) {
            SCOPED_TRACE(path + (kind == StoreFile::Given ? " given" : " own save"));
            // Taken before the store opens and compared after it has closed, so a path that was
            // renamed away or replaced by a regular file shows up as a changed type.
            const auto before = fs::status(path).type();
            LogLines log;
            {
                // A pipe would block an open that waits for a writer; this returns.
                SqliteStore store(path, log.log, kind);
                EXPECT_FALSE(store.Persistent());
                EXPECT_NE(store.Refusal().find(path), std::string::npos) << store.Refusal();
                EXPECT_EQ(store.MovedAsidePath(), "");
                // A refused store still has to work as a store: the value is kept in memory and
                // read back, while nothing may appear beside the path.
                store.SetInt("TotalStars", 4);
                EXPECT_EQ(store.GetInt("TotalStars"), 4);
            }
            EXPECT_EQ(fs::status(path).type(), before);
            // The first suffix is the one a damaged save is moved to, the others are SQLite's side
            // files. They are looked up by full path because for the /dev entries they would land
            // outside the temporary folder, where the listing at the end cannot see them.
            for (const char* suffix : {".damaged", "-journal", "-wal", "-shm"})
                EXPECT_FALSE(fs::exists(path + suffix)) << suffix;
            // The game's own save plays on from memory and says so; a Given
            // file's refusal is the caller's one message.
            if (kind == StoreFile::OwnSave) {
                // Checked after the store has closed, so the one line has to cover the SetInt and
                // the closing too. The ASSERT stops the test before lines[0] is read from an empty
                // log.
                ASSERT_EQ(log.lines.size(), 1u) << log.All();
                EXPECT_NE(log.lines[0].find("untouched"), std::string::npos) << log.lines[0];
            } else {
                EXPECT_EQ(log.lines, std::vector<std::string>{});
            }
        }
    }
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"folder", "pipe"}));
}

TEST(StoreFiles, AGivenFileThatIsNotAHealthySaveIsRefusedUntouched) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        // A part of the expected Refusal() text. Each case has to be turned down for its own
        // reason, not merely turned down.
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a text file of the player's",
         [](const std::string& p) { WriteFile(p, "shopping: milk, bread\nremember the dentist\n"); },
         "not a SQLite database"},
        {"another program's database",
         [](const std::string& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             // A sound SQLite database that has no progress table, so opening it without an error
             // is not enough to accept it.
             sqlite3_exec(db, "CREATE TABLE bookmarks (url TEXT, title TEXT); INSERT INTO bookmarks VALUES ('a','b')",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         "not a progress store"},
        {"a progress table of another shape",
         [](const std::string& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             // Here the table has the right name but other columns, so the name alone must not
             // make it a progress store either.
             sqlite3_exec(db, "CREATE TABLE progress (id INTEGER PRIMARY KEY, blob BLOB)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         "not a progress store"},
        {"a damaged save",
         [](const std::string& p) {
             WriteProgress(p);
             // Keeps pages 1 and 2 of 4096 bytes each and drops the rest. The repair test below
             // makes the same cut to an own save and expects every key back; a Given file with
             // that damage is refused instead.
             WriteFile(p, ReadFile(p).substr(0, 4096 * 2));
         },
         "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = (dir / "given.db").string();
        c.make(path);
        // Content and folder listing are both recorded before the store opens: the bytes show a
        // change to the file itself, the listing shows a side file or a moved copy.
        const std::string bytes = ReadFile(path);
        const auto files = dir.Files();
        LogLines log;
        {
            SqliteStore store(path, log.log, StoreFile::Given);
            EXPECT_FALSE(store.Persistent());
            EXPECT_NE(store.Refusal().find(c.reason), std::string::npos) << store.Refusal();
            store.SetInt("TotalStars", 1);
        }
        // Compared as a bool, so a failure prints the message and not the raw bytes of two
        // databases.
        EXPECT_TRUE(ReadFile(path) == bytes) << "the file was changed";
        EXPECT_EQ(dir.Files(), files);
    }
}

TEST(StoreFiles, AGivenSaveOrANewFileIsUsedAsUsual) {
    TempDir dir;
    LogLines log;
    const std::string existing = (dir / "save.db").string();
    WriteProgress(existing);
    const std::string empty = (dir / "empty.db").string();
    WriteFile(empty, "");
    const std::string fresh = (dir / "fresh.db").string();
    // Three starting points that must all end in a usable save: one with progress in it, a file of
    // zero bytes, and a path where nothing exists yet. They share one log, which has to stay empty
    // over all three.
    for (const std::string& path : {existing, empty, fresh}) {
        SCOPED_TRACE(path);
        {
            SqliteStore store(path, log.log, StoreFile::Given);
            EXPECT_TRUE(store.Persistent());
            EXPECT_EQ(store.Refusal(), "");
            store.SetInt("Probe", 7);
        }
        EXPECT_EQ(RawRead(path, "Probe"), "7");
    }
    EXPECT_EQ(log.lines, std::vector<std::string>{});
}

TEST(StoreFiles, ASecondGameOnTheSameSaveReadsItAndNeverWrites) {
    TempDir dir;
    const std::string path = (dir / "progress.db").string();
    WriteProgress(path);
    LogLines firstLog, secondLog, givenLog;
    // Stays open to the end of the test, so it holds the save during everything the second and the
    // given store do below.
    SqliteStore first(path, firstLog.log);
    {
        SqliteStore second(path, secondLog.log);
        EXPECT_TRUE(second.SharedWithAnotherGame());
        EXPECT_FALSE(second.Persistent());
        EXPECT_EQ(second.All(), PlayerProgress());
        ASSERT_EQ(secondLog.lines.size(), 1u) << secondLog.All();
        EXPECT_NE(secondLog.lines[0].find("another game"), std::string::npos) << secondLog.lines[0];
        // Writes 100 to 119. The last one must be what GetInt returns, while the file keeps the 11
        // from WriteProgress, as the raw read after this block checks.
        for (int i = 0; i < 20; ++i) second.SetInt("TotalStars", 100 + i);
        EXPECT_EQ(second.GetInt("TotalStars"), 119);

        // The same situation for a Given file: being held by another game is reported through
        // Refusal() here, where the own save above reports it with a log line and
        // SharedWithAnotherGame().
        SqliteStore given(path, givenLog.log, StoreFile::Given);
        EXPECT_NE(given.Refusal().find("another game"), std::string::npos) << given.Refusal();
    }
    // The first game's save holds only what the first game wrote.
    EXPECT_EQ(RawRead(path, "TotalStars"), "11");
    first.SetInt("TotalStars", 12);
    // Read while the first store is still open, so the 12 has to be in the save as soon as SetInt
    // is done and not only once the store closes.
    EXPECT_EQ(RawRead(path, "TotalStars"), "12");
    EXPECT_EQ(firstLog.lines, std::vector<std::string>{});
    // Once the first game has closed, the save is an ordinary one again.
}

// ---------------------------------------------------------------- repair

// Where in a save file the bytes of `key` lie inside the page `page` (1-based).
size_t KeyOffsetInPage(const std::string& bytes, const std::string& key, int page) {
    const size_t pageSize = 4096;
    // A key is stored twice, in the table page and in the index page, so the search starts at the
    // wanted page to pick the right copy. Page 3 starts at 4096 * 2 = 8192, and a hit must lie
    // below 12288. The size of 4096 has to match the page size of the save.
    const size_t at = bytes.find(key, pageSize * static_cast<size_t>(page - 1));
    EXPECT_NE(at, std::string::npos) << key << " in page " << page;
    EXPECT_LT(at, pageSize * static_cast<size_t>(page)) << key << " in page " << page;
    return at;
}

int RootPage(const std::string& path, const std::string& name) {
    sqlite3* db = nullptr;
    int page = 0;
    // Opened read-only, so looking up a page number cannot alter the bytes the test is about to
    // damage. The result stays 0 when no table or index has this name, and the caller's ASSERT on
    // the page numbers then stops the test.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW) page = sqlite3_column_int(st, 0);
    // The statement goes before the connection: sqlite3_close refuses to close while a statement
    // is still open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return page;
}

TEST(StoreFiles, ADamagedSaveIsMendedOrSalvagedIntoANewSave) {
    struct Case {
        const char* name;
        // Damages the bytes of a real save; `table` and `index` are the pages
        // of the progress table and of its key index.
        std::function<std::string(std::string bytes, int table, int index)> damage;
        // Keys that must come back with their values.
        std::vector<std::string> intact;
    };
    std::vector<std::string> all;
    for (const auto& entry : PlayerProgress()) all.push_back(entry.first);
    std::vector<std::string> allButUnlock3;
    for (const auto& k : all)
        if (k != "Unlock3") allButUnlock3.push_back(k);
    const std::vector<Case> cases = {
        {"one byte flipped in the key index",
         [](std::string b, int, int index) {
             // Offset 3 in "Unlock3" is the 'o' (0x6F); flipping 0x20 makes it 'O' (0x4F), so the
             // index says "UnlOck3" while the table still says "Unlock3". The table holds every
             // value, so all keys are expected back.
             b[KeyOffsetInPage(b, "Unlock3", index) + 3] ^= 0x20;
             return b;
         },
         all},
        {"the file cut to its first two pages", [](std::string b, int, int) { return b.substr(0, 4096 * 2); }, all},
        {"one bit flipped in a key",
         [](std::string b, int table, int) {
             // Offset 4 is the 'c' (0x63), which becomes 'b' (0x62), so the table row now reads
             // "Unlobk3". The damage is in the data itself this time, so Unlock3 is the one key
             // not required to come back.
             b[KeyOffsetInPage(b, "Unlock3", table) + 4] ^= 0x01;
             return b;
         },
         allButUnlock3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = (dir / "progress.db").string();
        WriteProgress(path);
        const int table = RootPage(path, "progress");
        // SQLite gives this name to the index it creates by itself for a PRIMARY KEY or UNIQUE
        // constraint on the progress table.
        const int index = RootPage(path, "sqlite_autoindex_progress_1");
        // The cases depend on this layout: cutting the file after page 2 must keep the table and
        // lose only the index. If the schema changes and the pages move, the test stops here
        // rather than damaging something else.
        ASSERT_EQ(table, 2);
        ASSERT_EQ(index, 3);
        const std::string damaged = c.damage(ReadFile(path), table, index);
        fs::remove(path);
        WriteFile(path, damaged);

        LogLines log;
        {
            SqliteStore store(path, log.log);
            EXPECT_TRUE(store.Persistent());
            EXPECT_EQ(store.MovedAsidePath(), path + ".damaged");
            EXPECT_TRUE(ReadFile(store.MovedAsidePath()) == damaged) << "the damaged file was changed";
            for (const std::string& key : c.intact) {
                ASSERT_TRUE(store.All().count(key)) << key;
                EXPECT_EQ(store.All().at(key), PlayerProgress().at(key)) << key;
            }
            // At least, not exactly: with the flipped key eight keys are required, but the row
            // under its altered name may be recovered as well and make it nine.
            EXPECT_GE(store.RecoveredKeys(), static_cast<int>(c.intact.size()));
            ASSERT_EQ(log.lines.size(), 1u) << log.All();
            EXPECT_NE(log.lines[0].find("recovered " + std::to_string(store.RecoveredKeys()) + " keys"),
                      std::string::npos)
                << log.lines[0];
        }
        // The new save holds them on disk and passes its check.
        LogLines again;
        SqliteStore reopened(path, again.log);
        // Empty now, although the .damaged file of the first opening still exists: it tells of a
        // file moved by this store, and this time nothing was moved.
        EXPECT_EQ(reopened.MovedAsidePath(), "");
        for (const std::string& key : c.intact) EXPECT_EQ(reopened.All().count(key), 1u) << key;
        EXPECT_EQ(again.lines, std::vector<std::string>{});
    }
}

// ---------------------------------------------------------------- cannot write

// Runs `body` in a child process (which may give up root or limit file sizes
// without touching this one); the child's failures come back as its exit code
// and standard error.
struct ChildChecks {
    std::string failures;
    // Collects failures as text instead of using EXPECT, because a gtest failure recorded in the
    // child would stay in the child's copy of the test state and never reach the parent.
    void operator()(bool ok, const std::string& what) {
        if (!ok) failures += what + "\n";
    }
};

template <class Body>
[[noreturn]] void RunInChild(Body body) {
    ChildChecks check;
    body(check);
    std::fputs(check.failures.c_str(), stderr);
    // _Exit skips exit handlers and static destructors, so the child does not tear down state it
    // inherited from the parent. Stores have to be closed inside the body, which is why the tests
    // give them a scope of their own.
    std::_Exit(check.failures.empty() ? 0 : 1);
}

template <class Body>
void ExpectInChild(Body body) {
    // The fast style forks and goes straight on into the body, so the child sees the folder and
    // path its lambda captured by reference. The threadsafe style would run the test again from
    // its start in a new process.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(RunInChild(body), testing::ExitedWithCode(0), "");
}

TEST(StoreFiles, AReadOnlyFolderStillShowsTheProgressOnDisk) {
    TempDir dir;
    const std::string path = (dir / "progress.db").string();
    WriteProgress(path);
    // Root ignores permissions: the child gives root up first.
    fs::permissions(dir / "", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // The folder takes new files; only the save itself, the player's own,
    // is read-only.
    fs::permissions(dir / "", fs::perms::all);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    if (::geteuid() == 0) {
        // The id matches the one the child switches to, so the save belongs to the user who then
        // opens it and only its permissions forbid writing.
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    }
    ExpectInChild([&](ChildChecks& check) {
        // The group has to go first: after setuid the process no longer has the right to change
        // it.
        if (::geteuid() == 0) check(::setgid(65534) == 0 && ::setuid(65534) == 0, "could not give up root");
        LogLines log;
        {
            SqliteStore store(path, log.log);
            check(store.All() == PlayerProgress(), "the progress on disk was not read");
            for (int i = 0; i < 50; ++i) store.SetInt("Key" + std::to_string(i), i);
            check(store.GetInt("Key49") == 49, "a write was not kept in memory");
        }
        // Looked at after the store has closed, as the second of the two expected lines is only
        // written then. Fifty failed writes must not add a line each.
        check(CountLinesWith(log, "cannot write") == 1, "expected one line saying the save cannot be written:\n" +
                                                             log.All());
        check(log.lines.size() == 2, "expected that line and one of unsaved values at the end:\n" + log.All());
    });
    fs::permissions(dir / "", fs::perms::owner_all);
}

TEST(StoreFiles, AReadOnlySaveIsReadAndLeavesNoJournalBehind) {
    TempDir dir;
    const std::string path = (dir / "progress.db").string();
    WriteProgress(path);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ExpectInChild([&](ChildChecks& check) {
        if (::geteuid() == 0) check(::setgid(65534) == 0 && ::setuid(65534) == 0, "could not give up root");
        LogLines log;
        {
            SqliteStore store(path, log.log);
            check(store.All() == PlayerProgress(), "the progress on disk was not read");
            // A write that cannot reach the file, made so that any journal it started would still
            // be there when the folder is checked after closing.
            store.SetInt("TotalStars", 12);
        }
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            check(!fs::exists(path + suffix), std::string("left ") + suffix + " beside the save");
    });
}

TEST(StoreFiles, AFullDiskStopsSavingOnceAndResumesOnce) {
    TempDir dir;
    const std::string path = (dir / "progress.db").string();
    WriteProgress(path);
    ExpectInChild([&](ChildChecks& check) {
        LogLines log;
        {
            SqliteStore store(path, log.log);
            // From here no file of this process can grow: the disk is full.
            ::signal(SIGXFSZ, SIG_IGN);
            // Only the soft limit drops to 0. The hard limit stays unlimited, so the child can
            // raise the soft one again later without being root. SIGXFSZ is ignored above because
            // its default action ends the process; ignored, the write fails with an error the
            // store can handle.
            rlimit full{0, RLIM_INFINITY};
            check(::setrlimit(RLIMIT_FSIZE, &full) == 0, "could not limit file sizes");
            for (int i = 0; i < 200; ++i) store.SetText("Key" + std::to_string(i), std::string(100, 'x'));
            // The 9 keys of the progress plus 200 new ones make 209, all served from memory.
            check(store.All().size() == PlayerProgress().size() + 200, "writes were not kept in memory");
            check(CountLinesWith(log, "saving has stopped") == 1, "expected one line when saving stopped:\n" +
                                                                       log.All());
            // Space again: the next write saves everything kept.
            rlimit room{RLIM_INFINITY, RLIM_INFINITY};
            check(::setrlimit(RLIMIT_FSIZE, &room) == 0, "could not lift the limit");
            // One small write has to bring the 200 kept values to disk with it; Key199, the last
            // of them, is read from the file below once the store has closed.
            store.SetInt("TotalStars", 12);
            check(CountLinesWith(log, "resumed") == 1, "expected one line when saving resumed:\n" + log.All());
            check(log.lines.size() == 2, "expected exactly the two lines:\n" + log.All());
        }
        check(RawRead(path, "Key199") == std::string(100, 'x'), "the kept values did not reach the file");
        check(RawRead(path, "TotalStars") == "12", "the write after the disk had room was not saved");
    });
}

}  // namespace
