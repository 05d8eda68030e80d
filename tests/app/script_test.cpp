// The script grammar: every command with its arguments, comments and quotes,
// and bad lines reported with their line number and reason.
#include <gtest/gtest.h>

#include "app/script.h"

namespace {

using app::ParseScript;
using app::ScriptCommand;
using app::ScriptLine;
using app::WarpTarget;

// One script line and the check on what it parses to. A check reads just the fields its case is
// about, so a field left out of it isn't covered by that case.
struct GoodCase {
    const char* line;
    std::function<void(const ScriptLine&)> check;
};

// Each case is parsed as a script of its own. The accepted limits here pair with refusals in
// BadLinesNameLineAndReason: 86400 is the last time allowed and 86400.5 is refused; an axis of -1
// passes and 2 doesn't.
TEST(ScriptGrammar, GoodLines) {
    const GoodCase cases[] = {
        {"86400 quit", [](const ScriptLine& l) { EXPECT_EQ(l.time, 86400.0); }},
        {"1 store set Name text caf\xc3\xa9 \xe2\x98\x83 \xf0\x9f\x8c\x8a",
         [](const ScriptLine& l) {
             // Unquoted text runs over several words to the end of the line. The three non-ASCII
             // characters take two, three and four bytes in UTF-8, so each multi-byte length is
             // covered and must come through byte for byte.
             EXPECT_EQ(std::get<std::string>(l.value), "caf\xc3\xa9 \xe2\x98\x83 \xf0\x9f\x8c\x8a");
         }},
        {"0 stick 0.5 -1",
         [](const ScriptLine& l) {
             EXPECT_EQ(l.command, ScriptCommand::Stick);
             EXPECT_FLOAT_EQ(l.axes.x, 0.5f);
             EXPECT_FLOAT_EQ(l.axes.y, -1.0f);
         }},
        {"1.25 fixedstick 1 0",
         [](const ScriptLine& l) {
             EXPECT_EQ(l.command, ScriptCommand::FixedStick);
             EXPECT_DOUBLE_EQ(l.time, 1.25);
             EXPECT_FLOAT_EQ(l.axes.x, 1.0f);
         }},
        {"2 pointer down", [](const ScriptLine& l) { EXPECT_TRUE(l.pointerDown); }},
        {"2 pointer up",
         [](const ScriptLine& l) {
             EXPECT_EQ(l.command, ScriptCommand::Pointer);
             // A false flag alone wouldn't show that the line was read as a pointer command, which
             // is why the command is checked as well.
             EXPECT_FALSE(l.pointerDown);
         }},
        {"3 tap JumpButton",
         [](const ScriptLine& l) {
             EXPECT_EQ(l.command, ScriptCommand::Tap);
             EXPECT_EQ(l.entity, "JumpButton");
         }},
        {"3 call GameController GameController.NextLevel",
         [](const ScriptLine& l) {
             EXPECT_EQ(l.command, ScriptCommand::Call);
             EXPECT_EQ(l.entity, "GameController");
             // The word is split at its dot: "GameController.NextLevel" gives the component and
             // the operation. The refused forms "Jump", ".Jump" and "A.B.C" show that it takes
             // exactly one dot with a component name before it.
             EXPECT_EQ(l.component, "GameController");
             EXPECT_EQ(l.operation, "NextLevel");
         }},
        {"4 warp Player 1 -2.5 3e1",
         [](const ScriptLine& l) {
             EXPECT_EQ(l.command, ScriptCommand::Warp);
             EXPECT_EQ(l.target.kind, WarpTarget::Kind::Point);
             // Exponents are accepted, so 3e1 is 30. Exact comparison works because 1, -2.5 and 30
             // are all representable as floats.
             EXPECT_EQ(l.target.point, glm::vec3(1.0f, -2.5f, 30.0f));
         }},
        {"4 warp Player name:Checkpoint#2",
         [](const ScriptLine& l) {
             EXPECT_EQ(l.target.kind, WarpTarget::Kind::Entity);
             // A # inside a word belongs to the word. The probe case below has both: "Crystal#2"
             // stays whole, and the # after a space starts a comment.
             EXPECT_EQ(l.target.name, "Checkpoint#2");
             // Text() puts back the prefix that parsing took off into the kind.
             EXPECT_EQ(l.target.Text(), "name:Checkpoint#2");
         }},
        {"4 warp Player tag:Finish",
         [](const ScriptLine& l) {
             EXPECT_EQ(l.target.kind, WarpTarget::Kind::Tag);
             EXPECT_EQ(l.target.name, "Finish");
         }},
        {"5 ads interstitial ready",
         [](const ScriptLine& l) {
             EXPECT_EQ(l.command, ScriptCommand::Ads);
             EXPECT_EQ(l.adsFormat, "interstitial");
             EXPECT_EQ(l.adsState, "ready");
         }},
        {"5 ads rewarded none", [](const ScriptLine& l) { EXPECT_EQ(l.adsState, "none"); }},
        {"5 ads rewarded fail No fill   today",
         [](const ScriptLine& l) {
             EXPECT_EQ(l.adsState, "fail");
             // The three spaces before "today" come out as one, so an unquoted message doesn't
             // keep its spacing. Quoted text does, as the "two  spaces" case shows.
             EXPECT_EQ(l.message, "No fill today");
         }},
        {"5 ads close", [](const ScriptLine& l) { EXPECT_EQ(l.adsFormat, "close"); }},
        {"0 store set TotalStars int -40",
         [](const ScriptLine& l) {
             EXPECT_EQ(l.command, ScriptCommand::StoreSet);
             EXPECT_EQ(l.key, "TotalStars");
             // Comparing whole values also checks the kind held: the text "-40" wouldn't equal the
             // integer -40.
             EXPECT_EQ(l.value, engine::KeyValueStore::Value(-40));
         }},
        {"0 store set Safe text Level-5",
         [](const ScriptLine& l) { EXPECT_EQ(l.value, engine::KeyValueStore::Value(std::string("Level-5"))); }},
        {"0 store set Safe text \"two  spaces\" # and a comment",
         [](const ScriptLine& l) { EXPECT_EQ(l.value, engine::KeyValueStore::Value(std::string("two  spaces"))); }},
        {"0 store set Safe text \"\"",
         [](const ScriptLine& l) { EXPECT_EQ(l.value, engine::KeyValueStore::Value(std::string())); }},
        {"0 store set Safe text \"#not a comment\"",
         [](const ScriptLine& l) { EXPECT_EQ(l.value, engine::KeyValueStore::Value(std::string("#not a comment"))); }},
        {"0 store set \"odd key\" text \"say \\\"hi\\\" \\\\ ok\"",
         [](const ScriptLine& l) {
             EXPECT_EQ(l.key, "odd key");
             EXPECT_EQ(l.value, engine::KeyValueStore::Value(std::string("say \"hi\" \\ ok")));
         }},
        {"6 probe Crystal#2 # the second crystal",
         [](const ScriptLine& l) {
             EXPECT_EQ(l.command, ScriptCommand::Probe);
             EXPECT_EQ(l.entity, "Crystal#2");
         }},
        {"\t7\tquit\r", [](const ScriptLine& l) { EXPECT_EQ(l.command, ScriptCommand::Quit); }},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.line);
        app::Script s = ParseScript(c.line);
        // The streamed reason is evaluated only when the assertion fails, and then there is at
        // least one error to index.
        ASSERT_EQ(s.errors.size(), 0u) << s.errors[0].reason;
        ASSERT_EQ(s.lines.size(), 1u);
        EXPECT_EQ(s.lines[0].number, 1);
        c.check(s.lines[0]);
    }
}

// The line is a std::string because the over-long cases are built at run time. Only a part of the
// reason is matched, so the wording around it may change.
struct BadCase {
    std::string line;
    std::string reasonPart;
};

TEST(ScriptGrammar, BadLinesNameLineAndReason) {
    // Columns count bytes from 1: in "1 store set K\xc3 int 1" the K is byte 13 and the stray byte
    // 14. \xed\xa0\x80 would encode a surrogate and \xc0\xaf is an overlong "/", both invalid
    // UTF-8 despite their plausible shape. 2147483648 is one past the largest 32-bit integer. The
    // line of 3000 q's fits in 4096 bytes, so it gets as far as the command lookup.
    const BadCase cases[] = {
        {"soon quit", "not a time"},
        {"-1 quit", "not a time"},
        {"inf quit", "not a time"},
        {"1", "needs a command"},
        {"1 jump", "unknown command \"jump\""},
        {"1 stick 0.5", "missing axis"},
        {"1 stick 2 0", "outside -1..1"},
        {"1 stick a b", "\"a\" is not a number"},
        {"1 stick 0 0 0", "unexpected \"0\""},
        {"1 pointer sideways", "neither down nor up"},
        {"1 pointer", "missing down or up"},
        {"1 tap", "missing entity"},
        {"1 tap A B", "unexpected \"B\""},
        {"1 call Hero", "missing Component.Operation"},
        {"1 call Hero Jump", "not Component.Operation"},
        {"1 call Hero .Jump", "not Component.Operation"},
        {"1 call Hero A.B.C", "not Component.Operation"},
        {"1 warp Hero", "missing target"},
        {"1 warp Hero 1 2", "three numbers"},
        {"1 warp Hero 1 2 x", "\"x\" is not a number"},
        {"1 warp Hero name:", "names nothing"},
        {"1 warp Hero tag:Finish extra", "unexpected \"extra\""},
        {"1 ads", "missing advert"},
        {"1 ads banner ready", "not interstitial, rewarded or close"},
        {"1 ads interstitial fail oops", "not ready or none"},
        {"1 ads rewarded maybe", "not ready, none or fail"},
        {"1 ads rewarded fail", "needs a MESSAGE"},
        {"1 ads close now", "unexpected \"now\""},
        {"1 store get K int 1", "store needs set"},
        {"1 store set K", "missing kind"},
        {"1 store set K float 1.5", "neither int nor text"},
        {"1 store set K int 1.5", "not a 32-bit integer"},
        {"1 store set K int 2147483648", "not a 32-bit integer"},
        {"1 store set K int", "missing integer value"},
        {"1 store set K text", "missing text value"},
        {"1 store set K text \"open", "unterminated quote"},
        {"1 probe", "missing entity"},
        {"1 quit now", "unexpected \"now\""},
        // Times no run reaches: the run would never end, or the time would
        // not fit the frame counter.
        {"99999999999 quit", "time \"99999999999\" is beyond the longest run (86400 s)"},
        {"1e300 quit", "beyond the longest run"},
        {"86400.5 probe Hero", "beyond the longest run"},
        // What goes into the trace and the store dump must be valid UTF-8.
        {"1 store set K\xc3 int 1", "invalid UTF-8 at column 14"},
        {"1 store set K text caf\xe9", "invalid UTF-8 at column 23"},
        {"1 store set K text \xed\xa0\x80", "invalid UTF-8"},
        {"1 store set K text \xc0\xaf", "invalid UTF-8"},
        {"1 probe Hero\xff", "invalid UTF-8"},
        // Bounded lines, and messages that quote a word short.
        {"1 probe " + std::string(5000, 'x'), "the line is longer than 4096 bytes"},
        {"1 " + std::string(3000, 'q'), "unknown command \"" + std::string(40, 'q') + "...\" (commands"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 80));
        // The bad line sits third, after a comment and a good line.
        std::string text = std::string("# prepare\n0 store set Safe text Level-2\n") + c.line + "\n2 quit\n";
        app::Script s = ParseScript(text);
        // Exactly one error shows that the good lines around it parse and that a line stops at its
        // first fault: "1 stick a b" reports only "a".
        ASSERT_EQ(s.errors.size(), 1u);
        EXPECT_EQ(s.errors[0].line, 3);
        EXPECT_NE(s.errors[0].reason.find(c.reasonPart), std::string::npos) << s.errors[0].reason;
        // Keeps a reason short even when the offending word is 3000 characters long.
        EXPECT_LT(s.errors[0].reason.size(), 300u);
    }
}

TEST(ScriptGrammar, EveryBadLineIsReported) {
    app::Script s = ParseScript("1 quit\n\n1 jump\n   # fine\n2 stick 9 9\n3 probe Hero\n");
    // Parsing goes on past a bad line and past a quit. "2 stick 9 9" has both axes out of range
    // but counts once.
    ASSERT_EQ(s.errors.size(), 2u);
    EXPECT_EQ(s.errors[0].line, 3);
    // Blank and comment lines count towards line numbers, which puts the stick line at 5.
    EXPECT_EQ(s.errors[1].line, 5);
}

TEST(ScriptGrammar, LinesOrderedByTimeKeepingFileOrderWithinATime) {
    app::Script s = ParseScript(
        "2 probe A\n"
        "1 probe B\n"
        "2 probe C\n"
        "0 store set K int 1\n"
        "1 probe D\n");
    ASSERT_TRUE(s.errors.empty());
    std::vector<std::string> order;
    // The store line has no entity, so its key stands in for it.
    for (const auto& l : s.lines) order.push_back(l.entity.empty() ? l.key : l.entity);
    // Time 0 gives K, time 1 gives B then D, time 2 gives A then C. An unstable sort could swap
    // the pairs.
    EXPECT_EQ(order, (std::vector<std::string>{"K", "B", "D", "A", "C"}));
    EXPECT_EQ(s.lines[0].number, 4);
    EXPECT_DOUBLE_EQ(s.LastTime(), 2.0);
    EXPECT_FALSE(s.HasQuit());
}

TEST(ScriptGrammar, AScriptHoldsABoundedNumberOfLines) {
    std::string text;
    // The <= writes one line more than the limit, and that extra line is the one reported.
    for (size_t i = 0; i <= app::kMaxScriptLines; ++i) text += "1 quit\n";
    app::Script s = ParseScript(text);
    ASSERT_EQ(s.errors.size(), 1u);
    EXPECT_EQ(s.errors[0].line, static_cast<int>(app::kMaxScriptLines) + 1);
    // The limit is spelled out here while the loop uses the constant, so a new limit needs this
    // text changed too.
    EXPECT_NE(s.errors[0].reason.find("at most 50000 command lines"), std::string::npos) << s.errors[0].reason;
}

TEST(ScriptGrammar, EmptyScript) {
    app::Script s = ParseScript("# nothing but comments\n\n  \n");
    EXPECT_TRUE(s.errors.empty());
    EXPECT_TRUE(s.lines.empty());
    // With no lines to take a time from, the last time is 0.
    EXPECT_DOUBLE_EQ(s.LastTime(), 0.0);
}

}  // namespace
