// soundgen: writes the game's sound effects (assets/sounds, WAV) and music
// (assets/music, Ogg Vorbis) from the recipes in this folder.
//
//   soundgen <assets dir>            writes every clip
//   soundgen <assets dir> music/x.ogg ...   writes only the clips named
//
// Regenerate with `cmake --build build/default --target sounds` (or run the
// tool on assets/) and commit what changed. The synth is seeded and the
// writers fix everything a file would otherwise vary by, so a rerun writes
// the same bytes (the GCC and the Clang sanitizer builds agree here). The
// test `soundgen_current` (check_current.cmake) fails when a committed clip
// is not what its recipe makes, or has no recipe.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "tracks.h"
#include "writers.h"

using namespace soundgen;

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: soundgen <assets dir> [clip ...]\n");
        return 2;
    }
    const std::string root = argv[1];
    const std::set<std::string> only(argv + 2, argv + argc);
    std::vector<Track> tracks;
    for (auto list : {Effects, LoopMusic, BattleMusic, BeachMusic, WorldMusic})
        for (const Track& t : list()) tracks.push_back(t);

    int failed = 0;
    std::set<std::string> found;
    for (const Track& t : tracks) {
        if (!only.empty() && !only.count(t.file)) continue;
        found.insert(t.file);
        const std::string path = root + "/" + t.file;
        const bool ogg = EndsWith(path, ".ogg");
        Buffer b = t.make();
        if (ogg)
            Master(b, 0.2f, 0.75f);  // -14 dB; the codec's ripple needs headroom
        else
            Normalise(b);
        const bool ok = ogg ? WriteOgg(path, b, t.title) : WriteWav(path, b);
        if (!ok) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            ++failed;
            continue;
        }
        std::printf("%-32s %6.2f s\n", t.file, b.Seconds());
    }
    for (const std::string& name : only)
        if (!found.count(name)) {
            std::fprintf(stderr, "soundgen: no recipe for %s\n", name.c_str());
            ++failed;
        }
    return failed ? 1 : 0;
}
