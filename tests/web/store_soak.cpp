// The browser's durability test program (tests/web/test_web.js drives it):
//   store_soak --write     writes K0, K1, ... into the game's store in /save,
//                          a few each frame, telling the page after each
//                          write returns; the page counts a write as
//                          acknowledged once the save folder's copy that
//                          holds it is in IndexedDB. The test crashes the
//                          page at a random moment.
//   store_soak --check N   opens the store as the game does after the crash
//                          and prints how many of K0..KN it lost.
//   store_soak --dump      opens the store as the game does and prints it
//                          (the game's own progress, from the game's origin).
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/debug_log.h"
#include "engine/store/store.h"

namespace {

constexpr const char* kPath = "/save/progress.db";
constexpr int kWritesPerFrame = 4;

struct Writer {
    engine::DebugLog log;
    std::unique_ptr<engine::SqliteStore> store;
    int32_t next = 0;
};

void WriteSome(void* arg) {
    auto* w = static_cast<Writer*>(arg);
    for (int n = 0; n < kWritesPerFrame; ++n, ++w->next) {
        w->store->SetInt("K" + std::to_string(w->next), w->next);
        EM_ASM({ Module.wrote($0); }, w->next);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--write") {
        auto* w = new Writer;
        w->store = std::make_unique<engine::SqliteStore>(kPath, w->log);
        if (!w->store->Persistent()) {
            std::printf("soak: the store did not open for writing\n");
            return 1;
        }
        emscripten_set_main_loop_arg(WriteSome, w, 0, 0);
        return 0;
    }
    if (mode == "--check" && argc > 2) {
        const long acked = std::atol(argv[2]);
        engine::DebugLog log;
        engine::SqliteStore store(kPath, log);
        long lost = 0;
        for (long i = 0; i <= acked; ++i)
            if (store.GetInt("K" + std::to_string(i)) != i) ++lost;
        std::printf("soak: opened=%d damaged=%d lost=%ld\n", store.Persistent() ? 1 : 0,
                    store.MovedAsidePath().empty() ? 0 : 1, lost);
        return 0;
    }
    if (mode == "--dump") {
        engine::DebugLog log;
        engine::SqliteStore store(kPath, log);
        auto quoted = [](const std::string& text) {
            std::string q = "\"";
            for (char c : text) {
                if (c == '"' || c == '\\') q += '\\';
                if (static_cast<unsigned char>(c) >= 0x20) q += c;
            }
            return q + "\"";
        };
        std::string json;
        for (const auto& [key, value] : store.All()) {
            json += (json.empty() ? "" : ",") + quoted(key) + ":";
            if (const int32_t* i = std::get_if<int32_t>(&value)) json += std::to_string(*i);
            else json += quoted(std::get<std::string>(value));
        }
        std::printf("soak: store {%s} opened=%d damaged=%d\n", json.c_str(), store.Persistent() ? 1 : 0,
                    store.MovedAsidePath().empty() ? 0 : 1);
        return 0;
    }
    std::printf("soak: usage: store_soak --write | --check N | --dump\n");
    return 2;
}
