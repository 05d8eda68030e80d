// The command line: the input is the arguments, separated by NUL bytes.
#include <string>
#include <vector>

#include "app/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    app::ParsedOptions p = app::ParseOptions(args, "/assets");
    // A refused command line says why; an accepted one holds only values in range.
    if (p.error.empty()) {
        const app::Options& o = p.options;
        if (o.fps < 1 || o.fps > 1000) __builtin_trap();
        if (o.seconds && !(*o.seconds >= 0.0 && *o.seconds <= app::kMaxRunSeconds)) __builtin_trap();
        if (!app::IsSceneName(o.scene)) __builtin_trap();
    }
    return 0;
}
