// The command line: values, defaults and refusals.
#include <gtest/gtest.h>

#include "app/options.h"

namespace {

// The second argument of ParseOptions is the assets folder used when --assets is absent. Options
// without a default stay empty optionals, which lets callers tell "not given" from any given
// value.
TEST(Options, Defaults) {
    app::ParsedOptions p = app::ParseOptions({"--headless"}, "/assets");
    ASSERT_EQ(p.error, "");
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.scene, "Start");
    EXPECT_EQ(p.options.fps, 60);
    EXPECT_EQ(p.options.seed, 1u);
    EXPECT_FALSE(p.options.storePath);
    EXPECT_FALSE(p.options.seconds);
    EXPECT_FALSE(p.options.tracePath);
    EXPECT_FALSE(p.options.dumpStore);
    EXPECT_FALSE(p.options.memory);
    EXPECT_EQ(p.options.assetDir, "/assets");
}

TEST(Options, EveryValue) {
    // All these options must be accepted together in one command line. The seed is 2^64 - 1, the
    // largest a 64-bit unsigned number holds, so parsing it through a signed type or a double
    // would fail or lose digits.
    app::ParsedOptions p = app::ParseOptions({"--headless", "--scene", "Level-3", "--store", "s.db", "--fps", "30",
                                              "--seed", "18446744073709551615", "--script", "a.txt", "--seconds",
                                              "2.5", "--trace", "-", "--dump-store", "--memory", "--assets", "/x"},
                                             "/assets");
    ASSERT_EQ(p.error, "");
    const app::Options& o = p.options;
    EXPECT_EQ(o.scene, "Level-3");
    EXPECT_EQ(o.storePath, "s.db");
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.seed, 18446744073709551615u);
    EXPECT_EQ(o.scriptPath, "a.txt");
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.tracePath, "-");
    EXPECT_TRUE(o.dumpStore);
    EXPECT_TRUE(o.memory);
    EXPECT_EQ(o.assetDir, "/x");
    // Recording is refused together with --headless, so it needs a command line of its own, parsed
    // just below.
    EXPECT_FALSE(o.recordPath);
    EXPECT_EQ(app::ParseOptions({"--record", "run.script", "--scene", "Level-2"}, "/assets").options.recordPath,
              "run.script");
}

// Each case gives one bad command line and a piece of the message it must produce. Matching a
// piece leaves the rest of the wording free to change.
TEST(Options, Refusals) {
    struct Case {
        std::vector<std::string> args;
        const char* errorPart;
    };
    // The number cases probe the edges and the parsing. A frame rate of 0 or 1001 is out of range,
    // and "60x" and "1s" show that the whole value must be a number. "nan" and "inf" are legal to
    // the C number parsers, so they need a refusal of their own. The longest run is 86400 seconds,
    // one day, and 86400.5 is just past it.
    const Case cases[] = {
        {{"--fly"}, "unknown argument \"--fly\""},
        {{"--headless", "--scene"}, "--scene needs a value"},
        {{"--fps", "0"}, "--fps \"0\""},
        {{"--fps", "1001"}, "--fps"},
        {{"--fps", "60x"}, "--fps"},
        {{"--fps", "-5"}, "--fps"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seconds", "-0.5"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "1s"}, "--seconds"},
        {{"--scene", ""}, "--scene needs a scene name"},
        {{"--validate"}, "--validate needs a value"},
        {{"--trace", ""}, "--trace needs"},
        // Beyond the longest run: such a run would never end.
        {{"--seconds", "1e308"}, "--seconds \"1e308\" is not a number of seconds from 0 to 86400"},
        {{"--seconds", "86400.5"}, "--seconds"},
        // A scene name is a file name under assets/scenes/, never a path.
        {{"--headless", "--autopilot", "--scene", "../../x"}, "--scene \"../../x\" is not a scene name"},
        {{"--scene", "levels/Level-1"}, "is not a scene name"},
        {{"--scene", ".hidden"}, "is not a scene name"},
        {{"--validate", "../scenes/Start"}, "--validate \"../scenes/Start\" is not a scene name"},
        // A recording is of play in a window.
        {{"--record", ""}, "--record needs a file path"},
        {{"--record"}, "--record needs a value"},
        {{"--headless", "--record", "r.script"}, "--record records play in a window"},
        {{"--record", "r.script", "--validate", "all"}, "--record records play in a window"},
        // One option twice: which did the player mean? Never the last silently.
        {{"--headless", "--store", "a.db", "--store", "b.db"}, "--store is given twice"},
        {{"--headless", "--headless"}, "--headless is given twice"},
        {{"--scene", "Level-1", "--fps", "30", "--scene", "Level-2"}, "--scene is given twice"},
        // A long value is quoted short.
        {{std::string(5000, 'z')}, "unknown argument \"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz...\" (see --help)"},
    };
    // The first argument is printed with a failure to tell the cases apart, so every case needs at
    // least one argument.
    for (const Case& c : cases) {
        app::ParsedOptions p = app::ParseOptions(c.args, "/assets");
        EXPECT_NE(p.error.find(c.errorPart), std::string::npos) << c.args[0] << ": " << p.error;
    }
}

// A new option or script command should be added to this list along with its help text; the check
// is a plain search for each word.
TEST(Options, HelpNamesEveryOptionAndCommand) {
    std::string help = app::HelpText();
    for (const char* word : {"--headless", "--scene", "--store", "--fps", "--seed", "--script", "--seconds",
                             "--trace", "--dump-store", "--assets", "--validate", "--help", "--record", "stick", "fixedstick",
                             "pointer", "tap", "call", "warp", "name:ENTITY", "tag:TAG", "ads interstitial",
                             "ads rewarded", "ads close", "store set", "probe", "quit", "Exit codes"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

}  // namespace
