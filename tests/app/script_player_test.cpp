// The script player's command table: commands run through the handler each
// subsystem registers, lines without one are refused before the run, and due
// lines run in order in the frame's input stage.
#include <gtest/gtest.h>

#include "app/script_commands.h"
#include "app/script_player.h"
#include "engine/scene/runtime.h"
#include "engine/store/store.h"

namespace {

// Records the lines it runs with the frame they ran in; refuses entity "Bad".
class RecordingHandler : public app::ScriptCommandHandler {
public:
    std::vector<std::pair<int, int64_t>> ran;  // line, frame
    std::string Check(const app::ScriptLine& line, const engine::ComponentRegistry&) const override {
        return line.entity == "Bad" ? "Bad is refused" : "";
    }
    void Run(const app::ScriptLine& line, app::ScriptPlayer& player) override {
        ran.emplace_back(line.number, player.GetRuntime().Clock().Frame());
    }
};

TEST(ScriptPlayer, CommandsWithoutAHandlerAreRefusedByLine) {
    engine::Runtime runtime;
    app::Script script = app::ParseScript(
        "0 probe Hero\n"
        "1 stick 0 1\n"
        "1 fixedstick 0 1\n"
        "2 pointer down\n"
        "3 tap JumpButton\n"
        "0 ads interstitial ready\n"
        "4 quit\n");
    ASSERT_TRUE(script.errors.empty());
    app::ScriptPlayer player(runtime, std::move(script));
    app::CoreScriptCommands core;
    core.RegisterOn(player);
    std::vector<app::ScriptError> problems = player.Check();
    ASSERT_EQ(problems.size(), 5u);
    // In file order, although the lines run in time order.
    std::vector<int> lines;
    for (const auto& p : problems) lines.push_back(p.line);
    EXPECT_EQ(lines, (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(problems[0].reason, app::UnhandledCommandReason(app::ScriptCommand::Stick));
    EXPECT_NE(problems[0].reason.find("\"stick\""), std::string::npos);
    EXPECT_NE(problems[3].reason.find("\"tap\""), std::string::npos);
    EXPECT_NE(problems[4].reason.find("\"ads\""), std::string::npos);
}

TEST(ScriptPlayer, PluggedInHandlerRunsDueLinesInOrderAndChecksThem) {
    engine::Runtime runtime;
    engine::MemoryStore store;
    runtime.Provide<engine::KeyValueStore>(&store);
    app::ScriptPlayer player(runtime, app::ParseScript(
                                          "0.05 tap B\n"      // line 1
                                          "0 tap A\n"         // line 2: first frame
                                          "0.05 tap C\n"      // line 3: same frame as 1, after it
                                          "0 store set K int 5\n"  // line 4: before the scene loads
                                          "0.1 quit\n"
                                          "0.2 tap Never\n"));
    RecordingHandler taps;
    app::CoreScriptCommands core;
    core.RegisterOn(player);
    player.SetHandler(app::ScriptCommand::Tap, &taps);
    ASSERT_TRUE(player.Check().empty());
    runtime.AddSystem(&player);

    player.RunBeforeLoad();
    EXPECT_EQ(store.GetInt("K"), 5);
    EXPECT_TRUE(taps.ran.empty());
    for (int i = 0; i < 12 && !player.Finished(); ++i) runtime.Frame(1.0f / 60.0f);
    EXPECT_TRUE(player.Quitted());
    EXPECT_EQ(runtime.Clock().Frame(), 6);
    EXPECT_EQ(taps.ran, (std::vector<std::pair<int, int64_t>>{{2, 1}, {1, 3}, {3, 3}}));

    app::ScriptPlayer refused(runtime, app::ParseScript("1 tap Bad\n"));
    refused.SetHandler(app::ScriptCommand::Tap, &taps);
    auto problems = refused.Check();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 1);
    EXPECT_EQ(problems[0].reason, "Bad is refused");
    // The player is a system of the runtime: shut it down before the player goes.
    runtime.Shutdown();
}

TEST(ScriptPlayer, FailureStopsLaterLines) {
    engine::Runtime runtime;
    class Failing : public app::ScriptCommandHandler {
    public:
        void Run(const app::ScriptLine& line, app::ScriptPlayer& player) override {
            player.Fail(line, "no such button");
        }
    } failing;
    RecordingHandler probes;
    app::ScriptPlayer player(runtime, app::ParseScript("0 tap X\n0 probe A\n"));
    player.SetHandler(app::ScriptCommand::Tap, &failing);
    player.SetHandler(app::ScriptCommand::Probe, &probes);
    runtime.AddSystem(&player);
    runtime.Frame(1.0f / 60.0f);
    EXPECT_TRUE(player.Failed());
    EXPECT_EQ(player.Failure().line, 1);
    EXPECT_EQ(player.Failure().reason, "no such button");
    EXPECT_TRUE(probes.ran.empty());
    runtime.Shutdown();
}

}  // namespace
