// The shardhop program: the command line, the headless runner with its
// scripts and trace, scene validation and, later, the windowed frontend.
// main() only hands its arguments to Main.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runner.h"
#include "app/script.h"
#include "app/script_commands.h"
#include "app/script_player.h"

namespace app {

// Plays in a window (the windowed frontend, which only the shardhop program links).
using WindowedRun = std::function<int(const Options&, std::FILE* out, std::FILE* err)>;

// `args` without the program name; `out` / `err` stand for standard output
// and standard error; `windowed` runs play without --headless. Returns the exit code.
int Main(const std::vector<std::string>& args, std::FILE* out, std::FILE* err, const HeadlessHooks& hooks = {},
         const WindowedRun& windowed = {});

}  // namespace app
