#include "anim_fixture.h"

using namespace engine;
using namespace animtest;

namespace {

// A door with door.json: Idle -(trigger Open)-> Opening -(clip end)-> Open
// -(trigger Open)-> Opening; Idle <-(bool Walk)-> Walking.
class AnimatorTest : public AnimFixture {
protected:
    void SetUp() override {
        Scene& s = rt.GetScene();
        s.BeginBuild("Test");
        door = &s.CreateEntity("Door");
        receiver = &door->Add<Receiver>();
        animator = &door->Add<Animator>();
        animator->controller.path = "door.json";
        s.FinishBuild();
    }
    Entity* door = nullptr;
    Receiver* receiver = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndPlaysItsClip) {
    EXPECT_EQ(animator->CurrentState(), "Idle");
    Frames(60);  // Idle scales y from 1 to 1.2 over 2 s
    EXPECT_NEAR(door->LocalScale().y, 1.1f, 1e-3f);
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, TriggerSwitchesStatesOnceAndIsConsumed) {
    animator->SetTrigger("Open");
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Opening");
    // Opening runs 0.5 s, then Open. Open also leaves on "Open": a trigger
    // that were not consumed would send the door straight back.
    Frames(30);
    EXPECT_EQ(animator->CurrentState(), "Open");
    Frames(60);
    EXPECT_EQ(animator->CurrentState(), "Open");
    EXPECT_EQ(receiver->pings.size(), 1u) << "Opening's event ran once";

    animator->SetTrigger("Open");
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Opening");
    EXPECT_EQ(TraceLines({"\"ev\":\"anim\"", "\"entity\":\"Door\"", "\"trigger\":\"Open\""}).size(), 2u);
}

TEST_F(AnimatorTest, TriggerWaitsForAStateThatUsesIt) {
    animator->SetBool("Walk", true);
    Frames(1);
    ASSERT_EQ(animator->CurrentState(), "Walking");
    animator->SetTrigger("Open");  // Walking has no "Open" transition
    Frames(10);
    EXPECT_EQ(animator->CurrentState(), "Walking");
    animator->SetBool("Walk", false);
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Opening") << "the held trigger is taken in Idle";
    Frames(40);
    EXPECT_EQ(animator->CurrentState(), "Open");
}

TEST_F(AnimatorTest, ResetTriggerDropsAPendingTrigger) {
    animator->SetBool("Walk", true);
    Frames(1);
    animator->SetTrigger("Open");
    animator->ResetTrigger("Open");
    animator->SetBool("Walk", false);
    Frames(5);
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, BoolTransitionsFollowTheValueAndTraceOnlyChanges) {
    for (int i = 0; i < 10; ++i) {  // the hero sets its bools every frame
        animator->SetBool("Walk", true);
        Frames(1);
    }
    EXPECT_EQ(animator->CurrentState(), "Walking");
    EXPECT_TRUE(animator->GetBool("Walk"));
    animator->SetBool("Walk", false);
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_FALSE(animator->GetBool("Walk"));
    EXPECT_EQ(TraceLines({"\"ev\":\"anim\"", "\"param\":\"Walk\"", "\"value\":true"}).size(), 1u);
    EXPECT_EQ(TraceLines({"\"ev\":\"anim\"", "\"param\":\"Walk\"", "\"value\":false"}).size(), 1u);
}

TEST_F(AnimatorTest, ClipEndTransitionWaitsForTheWholeClip) {
    animator->SetTrigger("Open");
    Frames(1);
    ASSERT_EQ(animator->CurrentState(), "Opening");
    Frames(29);  // 29/60 s into the 0.5 s clip
    EXPECT_EQ(animator->CurrentState(), "Opening");
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Open");
}

TEST_F(AnimatorTest, UnknownParameterIsReportedAndIgnored) {
    std::vector<std::string> lines;
    rt.Log().AddSink([&](std::string_view l) { lines.emplace_back(l); });
    animator->SetBool("isSprint", true);
    animator->SetTrigger("Walk");  // a bool, not a trigger
    Frames(2);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_FALSE(animator->GetBool("isSprint"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("isSprint"), std::string::npos);
    EXPECT_NE(lines[1].find("Walk"), std::string::npos);
}

TEST_F(AnimatorTest, ParametersSetBeforeCreationAreKept) {
    // A component earlier in the scene may drive an animator whose own
    // creation has not run yet (the patroller sets "Walk Forward" on creation).
    Scene& s = rt.GetScene();
    s.BeginBuild("Test");
    Entity& e = s.CreateEntity("Patroller");
    e.Add<Receiver>();
    auto& a = e.Add<Animator>();
    a.controller.path = "door.json";
    a.SetBool("Walk", true);
    s.FinishBuild();
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "Walking");
}

}  // namespace

namespace {

class AnimatorStartTest : public AnimFixture {};

TEST_F(AnimatorStartTest, DefaultStateEventsAtZeroWaitForTheFirstUpdate) {
    // The walk's "Pong" sits at time 0; the receiver comes after the animator
    // on the entity, so at the animator's creation it is not created yet.
    Scene& s = rt.GetScene();
    s.BeginBuild("Test");
    Entity& e = s.CreateEntity("Walker");
    auto& a = e.Add<Animator>();
    a.controller.path = "walker.json";
    auto& receiver = e.Add<Receiver>();
    s.FinishBuild();
    EXPECT_TRUE(receiver.pongs.empty());
    Frames(1);
    EXPECT_EQ(receiver.pongs.size(), 1u);
    Frames(46);
    EXPECT_EQ(receiver.pongs.size(), 1u);
    Frames(1);  // 48 frames, 0.8 s: the next pass
    EXPECT_EQ(receiver.pongs.size(), 2u);
}

}  // namespace
