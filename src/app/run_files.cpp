/*
 * Finds an output path that collides with another file of the same run. Add gathers the entries,
 * then Clash resolves their paths and holds each output against every other entry; two entries
 * that are only read may share a file.
 */
#include "app/run_files.h"

#include <filesystem>
#include <system_error>

namespace app {

namespace {

namespace fs = std::filesystem;

// weakly_canonical follows links in the part of the path that exists, so an output not yet created
// still resolves. If that fails, the path is only tidied as text, without following links.
std::string Resolved(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) p = fs::absolute(path, ec).lexically_normal();
    return p.string();
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// True when writing `output` would change what `file` stands for.
bool Touches(const std::string& output, const RunFile& file, const std::string& resolved) {
    switch (file.kind) {
        // The added slash keeps a sibling such as "assets2" from counting as inside "assets".
        case RunFile::Kind::Folder: return output == resolved || StartsWith(output, resolved + "/");
        case RunFile::Kind::Store:
            if (output == resolved) return true;
            for (const char* suffix : {"-wal", "-shm", "-journal"})
                if (output == resolved + suffix) return true;
            // The copies a damaged save was moved to: "progress.db.damaged",
            // "progress.db.damaged-2", and their journals.
            return StartsWith(output, resolved + ".damaged");
        case RunFile::Kind::Input:
        case RunFile::Kind::Output: return output == resolved;
    }
    return false;
}

// Stores and folders get a looser wording because the clash may be with a file other than the path
// shown.
std::string Describe(const RunFile& f) {
    switch (f.kind) {
        case RunFile::Kind::Store: return f.what + " \"" + f.path + "\" (or a file that belongs to it)";
        case RunFile::Kind::Folder: return "a file in " + f.what + " \"" + f.path + "\"";
        default: return f.what + " \"" + f.path + "\"";
    }
}

}  // namespace

void RunFiles::Add(RunFile::Kind kind, std::string what, const std::optional<std::string>& path) {
    // "-" is standard output, no file.
    if (!path || path->empty() || (kind == RunFile::Kind::Output && *path == "-")) return;
    files_.push_back({kind, std::move(what), *path});
}

std::string RunFiles::Clash() const {
    // Runs parallel to files_, index for index. Messages quote the path as it was given, not the
    // resolved one.
    std::vector<std::string> resolved;
    resolved.reserve(files_.size());
    for (const RunFile& f : files_) resolved.push_back(Resolved(f.path));
    for (size_t i = 0; i < files_.size(); ++i) {
        if (files_[i].kind != RunFile::Kind::Output) continue;
        for (size_t j = 0; j < files_.size(); ++j) {
            if (i == j || !Touches(resolved[i], files_[j], resolved[j])) continue;
            return files_[i].what + " \"" + files_[i].path + "\" names " + Describe(files_[j]) +
                   ", which the run reads or writes otherwise; give the output a file of its own";
        }
    }
    return {};
}

}  // namespace app
