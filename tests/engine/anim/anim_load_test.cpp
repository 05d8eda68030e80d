/*
 * Checks that faults in animation files and their use are found and described precisely. The table
 * tests build a small scene per case in a Runtime of their own, let FinishBuild throw an
 * AnimError, and search its text for the expected fragments. Another test asks the library for a
 * clip directly, with no scene, and the last runs CheckAnimations on a scene whose build is never
 * finished, collecting the faults as strings. In the scene tests, components and paths are set
 * after BeginBuild and before the step that examines them.
 */
#include "anim_fixture.h"

using namespace engine;
using namespace animtest;

namespace {

// The inherited rt and library serve only the last two tests; the table tests make their own for
// each case.
class AnimLoadTest : public AnimFixture {};

// Every bad file is a load error when the scene is created, naming the file
// and the JSON path of the fault.
TEST_F(AnimLoadTest, BadControllersAndClipsNameFileAndPath) {
    // Each fragment in mustSay has to occur somewhere in the message; their order is not checked.
    struct Case {
        const char* controller;
        std::vector<std::string> mustSay;
        // Adds Echo beside Receiver, so two components on the Door answer "Ping". Only the
        // ambiguous row needs it.
        bool withEcho = false;
    } cases[] = {
        {"bad_missing_clip.json", {"bad_missing_clip.json", "/states/0/clip", "nope.json", "cannot be read"}},
        {"bad_missing_state.json", {"bad_missing_state.json", "/transitions/0/to", "Nowhere"}},
        {"bad_missing_default.json", {"bad_missing_default.json", "/default", "Ghost"}},
        {"bad_missing_param.json", {"bad_missing_param.json", "/transitions/0/conditions/1/bool", "isGrounded"}},
        {"bad_param_kind.json", {"bad_param_kind.json", "/transitions/0/trigger", "is a bool"}},
        {"bad_missing_op.json", {"bad_op_clip.json", "/events/1/call", "Fly", "Door", "bad_missing_op.json"}},
        {"bad_missing_type.json", {"bad_type_clip.json", "/events/0/call", "Reciever"}},
        {"bad_missing_child.json", {"bad_child_clip.json", "/tracks/0/target", "Blade"}},
        {"bad_ambiguous.json", {"ambiguous_clip.json", "/events/0/call", "Component.Ping"}, true},
        {"bad_syntax.json", {"bad_syntax.json", "malformed JSON"}},
        // Numbers JSON can write but a 32-bit float cannot hold.
        {"bad_huge_number.json", {"huge_number_clip.json", "/tracks/0/keys/0/v/1", "too large"}},
        {"bad_float_range.json", {"float_range_clip.json", "/tracks/0/keys/0/v/1", "32-bit float"}},
        {"bad_float_speed.json", {"bad_float_speed.json", "/states/0/speed", "32-bit float"}},
        {"bad_typo.json", {"bad_typo.json", "/states/0/lop", "unknown key"}},
        {"bad_event_late.json", {"late_event_clip.json", "/length"}},
        {"bad_no_condition.json", {"bad_no_condition.json", "/transitions/0", "condition"}},
        {"no_such_controller.json", {"no_such_controller.json", "cannot be read"}},
        {"bad_outside.json", {"bad_outside.json", "/states/0/clip", "inside assets/anim/"}},
        {"../anim/door.json", {"../anim/door.json", "inside assets/anim/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        // A new runtime and library per case keep a failed build, or a file already read, from
        // affecting the next row.
        Runtime r;
        AnimationLibrary lib(SHARDHOP_TEST_DATA);
        r.Provide(&lib);
        RegisterAnimComponents(r.Registry());
        r.Registry().Register<Receiver>();
        r.Registry().Register<Echo>();
        Scene& s = r.GetScene();
        s.BeginBuild("Test");
        Entity& door = s.CreateEntity("Door");
        // Receiver offers just Ping and Pong, so an event calling "Fly" finds no operation here.
        door.Add<Receiver>();
        if (c.withEcho) door.Add<Echo>();
        door.Add<Animator>().controller.path = c.controller;
        // Stays empty unless an AnimError is caught, which is how a load without an error is
        // noticed. Another exception type is not caught here and fails the test.
        std::string message;
        try {
            s.FinishBuild();
        } catch (const AnimError& e) {
            message = e.what();
        }
        // An ASSERT leaves the whole test, so the rows after a file that loads without an error
        // are not run.
        ASSERT_FALSE(message.empty()) << "loaded without an error";
        for (const std::string& part : c.mustSay) EXPECT_NE(message.find(part), std::string::npos) << message;
    }
}

// A player finds its clips by name, so listing one file twice gives two clips called "Swing". The
// error points at the second entry, clips/1, counting from 0.
TEST_F(AnimLoadTest, ClipPlayerReportsAMissingClipFileAndADuplicateName) {
    struct Case {
        std::vector<std::string> clips;
        std::vector<std::string> mustSay;
    } cases[] = {
        {{"swing.json", "gone.json"}, {"gone.json", "cannot be read"}},
        {{"swing.json", "swing.json"}, {"swing.json", "Swing", "clips/1"}},
    };
    for (const Case& c : cases) {
        Runtime r;
        AnimationLibrary lib(SHARDHOP_TEST_DATA);
        r.Provide(&lib);
        RegisterAnimComponents(r.Registry());
        r.Registry().Register<Receiver>();
        Scene& s = r.GetScene();
        s.BeginBuild("Test");
        Entity& sword = s.CreateEntity("Sword");
        // The swing poses Blade and Spark and calls Receiver's operations. With all of them
        // present, the fault under test is the one left to report.
        s.CreateEntity("Blade", &sword);
        s.CreateEntity("Spark", &sword);
        sword.Add<Receiver>();
        auto& player = sword.Add<ClipPlayer>();
        for (const auto& p : c.clips) player.clips.push_back({{p}});
        std::string message;
        try {
            s.FinishBuild();
        } catch (const AnimError& e) {
            message = e.what();
        }
        ASSERT_FALSE(message.empty());
        for (const std::string& part : c.mustSay) EXPECT_NE(message.find(part), std::string::npos) << message;
    }
}

TEST_F(AnimLoadTest, UnqualifiedEventFindsTheOneComponentWithTheOperation) {
    const AnimClip& clip = library.Clip("walk.json");
    EXPECT_EQ(clip.name, "Walk");
    EXPECT_TRUE(clip.loop);
    // Stops here if the count is wrong, since the next lines index the first event.
    ASSERT_EQ(clip.events.size(), 1u);
    EXPECT_EQ(clip.events[0].component, "");
    EXPECT_EQ(clip.events[0].op, "Pong");
    // The same file is read once and shared.
    EXPECT_EQ(&library.Clip("walk.json"), &clip);
}

}  // namespace

namespace {

// Boss has a bad event, Door is sound, and Sword names an unknown clip to play. The check must go
// on past the first fault and report the others too.
TEST_F(AnimLoadTest, SceneCheckFindsTheSameFaultsWithoutCreatingTheScene) {
    Scene& s = rt.GetScene();
    s.BeginBuild("Level-1");
    Entity& boss = s.CreateEntity("Boss");
    boss.Add<Receiver>();
    boss.Add<Animator>().controller.path = "bad_missing_op.json";
    Entity& good = s.CreateEntity("Door");
    good.Add<Receiver>();
    good.Add<Animator>().controller.path = "door.json";
    Entity& sword = s.CreateEntity("Sword");
    s.CreateEntity("Blade", &sword);
    s.CreateEntity("Spark", &sword);
    sword.Add<Receiver>();
    auto& player = sword.Add<ClipPlayer>();
    player.clips = {{{"swing.json"}}};
    // The player's one clip is called "Swing", so this name matches nothing in its list.
    player.playOnCreate = "Dance";

    std::vector<std::string> problems;
    CheckAnimations(s, library, problems);
    // Exactly two shows that Door added none, and makes the indexing below valid. The order is
    // that of the entities' creation: Boss, then Sword.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("bad_op_clip.json: /events/1/call"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("\"Boss\""), std::string::npos) << problems[0];
    // ... and says who uses the clip.
    EXPECT_NE(problems[0].find("(state \"Attack\" of "), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("bad_missing_op.json on \"Boss\")"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("Dance"), std::string::npos) << problems[1];
    EXPECT_FALSE(good.Get<Animator>()->IsCreated()) << "checking runs no creation callback";
}

}  // namespace
