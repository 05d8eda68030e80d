// A game killed at any moment keeps every write the store acknowledged: a child
// process writes keys, telling the parent after each write returns, and is
// killed with SIGKILL at a random moment; the reopened file must hold every
// acknowledged write. The same harness catches a store that acknowledges a
// write before handing it to the file.
//
// SHARDHOP_CRASH_TRIALS sets the number of kills (default 30; make soak 1000).
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/debug_log.h"
#include "engine/store/store.h"
#include "store_fixture.h"

using engine::KeyValueStore;
using engine::MemoryStore;
using engine::SqliteStore;

namespace {

using StoreFactory = std::function<std::unique_ptr<KeyValueStore>(const std::string& path, engine::DebugLog& log)>;

// A faulty store for the harness to catch: it acknowledges every write at
// once but hands writes to the file only in batches of eight.
class BatchingStore : public MemoryStore {
public:
    BatchingStore(const std::string& path, engine::DebugLog& log) : file_(path, log) {}

private:
    void Written(const std::string& key, const Value& value) override {
        pending_.emplace_back(key, value);
        if (pending_.size() == 8) {
            for (const auto& [k, v] : pending_) file_.SetInt(k, std::get<int32_t>(v));
            pending_.clear();
        }
        MemoryStore::Written(key, value);
    }
    SqliteStore file_;
    std::vector<std::pair<std::string, Value>> pending_;
};

struct CrashFigures {
    int trials = 0;
    long acknowledged = 0;
    long lost = 0;
};

int Trials() {
    const char* env = std::getenv("SHARDHOP_CRASH_TRIALS");
    const int n = env ? std::atoi(env) : 30;
    return n > 0 ? n : 30;
}

// Kills a writing child `trials` times and counts the acknowledged writes that
// a reopened SqliteStore does not hold.
CrashFigures KillWhileWriting(const TempDir& dir, const StoreFactory& open, int trials, uint32_t seed) {
    CrashFigures f;
    std::mt19937 random(seed);
    for (int t = 0; t < trials; ++t) {
        const std::string path = (dir / ("crash" + std::to_string(t) + ".db")).string();
        int acks[2];
        if (::pipe(acks) != 0) {
            ADD_FAILURE() << "no pipe";
            return f;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(acks[0]);
            engine::DebugLog quiet;
            std::unique_ptr<KeyValueStore> store = open(path, quiet);
            for (int32_t i = 0;; ++i) {
                store->SetInt("K" + std::to_string(i), i);
                // Acknowledged: the write has returned.
                if (::write(acks[1], &i, sizeof i) != sizeof i) ::_exit(3);
            }
        }
        ::close(acks[1]);
        int32_t last = -1;
        // Wait for the first acknowledgement, then kill at a random moment.
        if (::read(acks[0], &last, sizeof last) != sizeof last) last = -1;
        ::usleep(std::uniform_int_distribution<int>(0, 20000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        for (int32_t i; ::read(acks[0], &i, sizeof i) == sizeof i;) last = i;
        ::close(acks[0]);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own";

        engine::DebugLog log;
        SqliteStore reopened(path, log);
        ++f.trials;
        f.acknowledged += last + 1;
        for (int32_t i = 0; i <= last; ++i)
            if (reopened.GetInt("K" + std::to_string(i)) != i) ++f.lost;
        EXPECT_EQ(reopened.MovedAsidePath(), "") << "the file was damaged by the kill";
    }
    return f;
}

TEST(StoreCrash, EveryAcknowledgedWriteSurvivesAKill) {
    TempDir dir;
    const StoreFactory sqlite = [](const std::string& path, engine::DebugLog& log) {
        return std::make_unique<SqliteStore>(path, log);
    };
    const CrashFigures f = KillWhileWriting(dir, sqlite, Trials(), 20261223);
    std::printf("crash test: %d kills, %ld acknowledged writes, %ld lost\n", f.trials, f.acknowledged, f.lost);
    EXPECT_EQ(f.trials, Trials());
    EXPECT_GT(f.acknowledged, f.trials);
    EXPECT_EQ(f.lost, 0);
}

TEST(StoreCrash, TheHarnessCatchesAStoreThatAcknowledgesBeforeSaving) {
    TempDir dir;
    const StoreFactory batching = [](const std::string& path, engine::DebugLog& log) {
        return std::make_unique<BatchingStore>(path, log);
    };
    const CrashFigures f = KillWhileWriting(dir, batching, 6, 7);
    EXPECT_GT(f.lost, 0) << f.acknowledged << " acknowledged writes, none lost: the harness would miss this fault";
}

}  // namespace
