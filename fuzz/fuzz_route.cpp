// Route files of the autopilot.
#include <string_view>

#include "game/level/autopilot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game::Route r = game::ParseRoute(std::string_view(reinterpret_cast<const char*>(data), size));
    // Each error must carry a line number from 1 up and a reason; a breach traps and stops the
    // fuzzer.
    for (const game::RouteError& e : r.errors)
        if (e.line < 1 || e.reason.empty()) __builtin_trap();
    return 0;
}
