/*
 * Turns the command line into the program's exit code. The window's options are taken first, and a
 * bad one ends the run before app::Main is called; otherwise app::Main gets the remaining words
 * and a callback that plays the game in a window with those options.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/window/window_frontend.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The window's own options; the rest is the common command line.
    app::WindowOptions window;
    std::string error;
    if (!app::TakeWindowOptions(args, window, error)) {
        std::fprintf(stderr, "shardhop: %s\n", error.c_str());
        return app::kExitBadInput;
    }
    bool windowOptions = window.screenshotPath || window.frames || window.width != app::WindowOptions{}.width ||
                         window.height != app::WindowOptions{}.height;
    for (const std::string& a : args)
        if (windowOptions && (a == "--headless" || a == "--validate")) {
            std::fprintf(stderr, "shardhop: --screenshot, --frames and --window need the window; %s has none\n",
                         a.c_str());
            return app::kExitBadInput;
        }
    int code = app::Main(args, stdout, stderr, {}, [&](const app::Options& o, std::FILE* out, std::FILE* err) {
        return app::RunWindowed(o, window, out, err);
    });
    // Comes after app::Main so that the window's options print below whatever it wrote, and not at
    // all when the run failed.
    for (const std::string& a : args)
        if (code == app::kExitDone && (a == "--help" || a == "-h")) std::fputs(app::WindowHelpText(), stdout);
    return code;
}
