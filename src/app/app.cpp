/*
 * Turns the program's arguments into one run and its exit code. A parse error ends the run first;
 * then help, validation, headless play and windowed play are tried in that order, and the first
 * that applies decides the result.
 */
#include "app/app.h"

#ifndef SHARDHOP_ASSET_DIR
#define SHARDHOP_ASSET_DIR "assets"
#endif

namespace app {

int Main(const std::vector<std::string>& args, std::FILE* out, std::FILE* err, const HeadlessHooks& hooks,
         const WindowedRun& windowed) {
    ParsedOptions parsed = ParseOptions(args, SHARDHOP_ASSET_DIR);
    if (!parsed.error.empty()) {
        std::fprintf(err, "shardhop: %s\n", parsed.error.c_str());
        return kExitBadInput;
    }
    const Options& o = parsed.options;
    if (o.help) {
        std::fputs(HelpText().c_str(), out);
        return kExitDone;
    }
    if (o.validate) return RunValidate(o, out, err);
    if (o.headless) return RunHeadless(o, out, err, hooks);
    // An empty function tests false, so without a frontend control reaches the message below.
    if (windowed) return windowed(o, out, err);
    std::fprintf(err,
                 "shardhop: this build has no windowed frontend yet; run it with --headless "
                 "(see --help)\n");
    return kExitBadInput;
}

}  // namespace app
