// The shardhop program: the command line, the headless runner with its
// scripts and trace, scene validation and, later, the windowed frontend.
// main() only hands its arguments to Main.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runner.h"
#include "app/script.h"
#include "app/script_commands.h"
#include "app/script_player.h"

namespace app {

// `args` without the program name; `out` / `err` stand for standard output
// and standard error. Returns the exit code.
int Main(const std::vector<std::string>& args, std::FILE* out, std::FILE* err, const HeadlessHooks& hooks = {});

}  // namespace app
