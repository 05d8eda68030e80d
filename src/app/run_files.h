// The files one run reads and writes, gathered from its command line, so that
// an output never lands on a file another option names: a trace written over
// the progress store or a screenshot over the script would lose what the
// player or the author keeps there. Paths are compared as the system resolves
// them (links followed, "." and ".." gone), so two spellings of one file, or a
// link to it, are the same file.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace app {

struct RunFile {
    enum class Kind {
        Output,  // the run writes it, from nothing: --trace, --screenshot, ...
        Input,   // the run reads it: --script, --route, the settings file
        Store,   // the progress store, with its journal files and set-aside copies
        Folder,  // a folder the run reads from: --assets
    };
    Kind kind = Kind::Input;
    std::string what;  // how a message names it: "--trace", "the settings file"
    std::string path;
};

class RunFiles {
public:
    void Add(RunFile::Kind kind, std::string what, const std::optional<std::string>& path);
    // The first output that names a file another entry names (or lies in a
    // folder the run reads), as a message; "" when every output has a file of
    // its own.
    std::string Clash() const;

private:
    std::vector<RunFile> files_;
};

}  // namespace app
