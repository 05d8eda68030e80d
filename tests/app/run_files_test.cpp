// Which outputs of a run clash with the files its other options name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/run_files.h"

namespace fs = std::filesystem;
using Kind = app::RunFile::Kind;

namespace {

// Each case hands RunFiles the files of one run and expects Clash to name the output at fault, or
// to return an empty string.
TEST(RunFiles, AnOutputMustHaveAFileOfItsOwn) {
    // The process number keeps test runs at the same time apart, and the removal clears what a
    // crashed run with the same number left.
    const fs::path dir = fs::temp_directory_path() / ("shardhop_run_files_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "assets");
    std::ofstream(dir / "progress.db") << "save";
    // The link gives the save a second path, so comparing path strings alone would not find that
    // clash.
    fs::create_symlink(dir / "progress.db", dir / "save-link.db");
    const std::string d = dir.string();
    struct Entry {
        Kind kind;
        const char* what;
        std::string path;
    };
    // Two outputs on "-" do not clash, since it names no file. The "-shm" case stands for the file
    // SQLite keeps beside a database, while "-x" is no such file. When two outputs share a file,
    // the one added first is named.
    const struct {
        const char* name;
        std::vector<Entry> files;
        const char* clash;  // "" when there is none
    } cases[] = {
        {"distinct files", {{Kind::Store, "the progress store", d + "/progress.db"},
                            {Kind::Output, "--screenshot", d + "/shot.png"},
                            {Kind::Output, "--frame-log", d + "/frames.tsv"},
                            {Kind::Output, "--trace", "-"},
                            {Kind::Output, "--record", "-"}},
         ""},
        {"a screenshot over the player's own save",
         {{Kind::Store, "the progress store", d + "/progress.db"}, {Kind::Output, "--screenshot", d + "/progress.db"}},
         "--screenshot"},
        {"a frame log over the save's shared memory",
         {{Kind::Store, "the progress store", d + "/progress.db"}, {Kind::Output, "--frame-log", d + "/progress.db-shm"}},
         "--frame-log"},
        {"a file beside the save that is not its own",
         {{Kind::Store, "the progress store", d + "/progress.db"}, {Kind::Output, "--frame-log", d + "/progress.db-x"}},
         ""},
        {"the settings file", {{Kind::Input, "the settings file", d + "/settings.json"},
                               {Kind::Output, "--record", d + "/settings.json"}},
         "--record"},
        {"two outputs on one file", {{Kind::Output, "--screenshot", d + "/out"}, {Kind::Output, "--trace", d + "/out"}},
         "--screenshot"},
        {"through a link", {{Kind::Store, "the progress store", d + "/save-link.db"},
                            {Kind::Output, "--trace", d + "/progress.db"}},
         "--trace"},
        {"the assets folder itself", {{Kind::Folder, "the assets folder", d + "/assets"},
                                      {Kind::Output, "--screenshot", d + "/assets"}},
         "--screenshot"},
        {"a folder whose name only starts alike", {{Kind::Folder, "the assets folder", d + "/assets"},
                                                   {Kind::Output, "--screenshot", d + "/assets2/shot.png"}},
         ""},
    };
    // Each case gets a fresh RunFiles, so files added for one case cannot clash with those of
    // another.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app::RunFiles files;
        for (const Entry& e : c.files) files.Add(e.kind, e.what, e.path);
        const std::string clash = files.Clash();
        if (*c.clash == '\0') {
            EXPECT_EQ(clash, "");
        } else {
            // rfind from position 0 is a test for a prefix. The space and quote after the option
            // make sure its whole name was matched.
            EXPECT_EQ(clash.rfind(std::string(c.clash) + " \"", 0), 0u) << clash;
        }
    }
    // Removing the folder drops the link itself, not a file it points to elsewhere.
    fs::remove_all(dir);
}

}  // namespace
