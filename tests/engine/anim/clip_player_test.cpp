#include <cmath>

#include "anim_fixture.h"

using namespace engine;
using namespace animtest;

namespace {

// Starts the sword's swing from its own Update at a chosen frame.
class Starter : public Component {
public:
    ClipPlayer* player = nullptr;
    int64_t atFrame = 0;
    double startedAt = -1.0;
    void Update() override {
        if (Clock().Frame() != atFrame) return;
        player->Play("Swing");
        startedAt = Clock().Time();
    }
    static void Describe(Schema<Starter>&) {}
};

class ClipPlayerTest : public AnimFixture {
protected:
    // A sword: the player and receiver on the root, a blade and a spark below.
    void Build(Component* (*before)(Scene&) = nullptr) {
        Scene& s = rt.GetScene();
        s.BeginBuild("Test");
        if (before) first = before(s);
        sword = &s.CreateEntity("Sword");
        blade = &s.CreateEntity("Blade", sword);
        blade->SetLocalEulerAngles({0, 90, 0});
        spark = &s.CreateEntity("Spark", sword);
        receiver = &sword->Add<Receiver>();
        player = &sword->Add<ClipPlayer>();
        player->clips = {{{"swing.json"}}, {{"walk.json"}}};
        s.FinishBuild();
    }
    Component* first = nullptr;  // a component that updates before the sword's
    Entity* sword = nullptr;
    Entity* blade = nullptr;
    Entity* spark = nullptr;
    Receiver* receiver = nullptr;
    ClipPlayer* player = nullptr;
};

TEST_F(ClipPlayerTest, EventFiresInTheFirstFrameThatReachesItsTimeAtAnyFrameRate) {
    // The "Ping" event sits at 0.5 s of the clip.
    struct Case {
        float fps;
        int framesBefore;  // frames after Play in which the clip time is still below 0.5
    } cases[] = {{60, 29}, {50, 24}, {30, 14}, {144, 71}, {7, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("fps " + std::to_string(c.fps));
        rt.GetScene().Clear();  // a fresh sword per frame rate
        Build();
        player->Play("Swing");
        const double start = rt.Clock().Time();
        Frames(c.framesBefore, 1.0f / c.fps);
        EXPECT_TRUE(receiver->pings.empty()) << "fired before its time";
        Frames(1, 1.0f / c.fps);
        ASSERT_EQ(receiver->pings.size(), 1u);
        EXPECT_GE(receiver->pings[0] - start, 0.5 - 1e-5);
        EXPECT_LT(receiver->pings[0] - start, 0.5 + 1.0 / c.fps);
    }
}

TEST_F(ClipPlayerTest, PosesTargetsAndStopsAtTheEndOfAClipThatDoesNotLoop) {
    Build();
    player->Play("Swing");
    EXPECT_FALSE(spark->ActiveSelf()) << "the spark is hidden at time 0";
    Frames(30);  // 0.5 s
    EXPECT_NEAR(blade->LocalPosition().y, 1.0f, 1e-3f);
    // Relative rotation: half of 180 added to the blade's own 90.
    EXPECT_NEAR(blade->LocalEulerAngles().y, 180.0f, 0.05f);
    EXPECT_FALSE(spark->ActiveSelf());
    Frames(15);  // 0.75 s
    EXPECT_TRUE(spark->ActiveSelf());
    EXPECT_TRUE(player->IsPlaying("Swing"));
    Frames(15);  // 1.0 s: the last event fires and the clip ends
    EXPECT_EQ(receiver->pongs.size(), 1u);
    EXPECT_FALSE(player->IsPlaying());
    Frames(60);
    EXPECT_EQ(receiver->pings.size(), 1u) << "a finished clip fires nothing more";
    EXPECT_EQ(receiver->pongs.size(), 1u);
    EXPECT_NEAR(blade->LocalPosition().y, 2.0f, 1e-4f) << "keeps its last pose";
}

TEST_F(ClipPlayerTest, PlayingTheClipThatPlaysGoesOnAndOnlyANewStartIsTraced) {
    Build();
    player->Play("Swing");
    Frames(20);
    for (int i = 0; i < 20; ++i) {  // the hero asks for its clip every frame
        player->Play("Swing");
        Frames(1);
    }
    EXPECT_EQ(receiver->pings.size(), 1u) << "asking again must not rewind the clip";
    EXPECT_EQ(TraceLines({"\"ev\":\"clip\"", "\"name\":\"Swing\"", "\"entity\":\"Sword\""}).size(), 1u);
    Frames(30);  // finished; a new Play starts it again
    player->Play("Swing");
    Frames(30);
    EXPECT_EQ(receiver->pings.size(), 2u);
    EXPECT_EQ(TraceLines({"\"ev\":\"clip\"", "\"name\":\"Swing\""}).size(), 2u);
}

TEST_F(ClipPlayerTest, LoopingClipFiresItsEventOncePerPassEvenInLongFrames) {
    Build();
    player->Play("Walk");  // 0.8 s loop with "Pong" at 0
    EXPECT_EQ(receiver->pongs.size(), 1u) << "an event at 0 fires as the clip starts";
    Frames(48);  // 0.8 s: second pass begins
    EXPECT_EQ(receiver->pongs.size(), 2u);
    Frames(1, 2.0f);  // one long frame crosses the starts of passes 3 and 4 (at 1.6 s and 2.4 s)
    EXPECT_EQ(receiver->pongs.size(), 4u);
    EXPECT_TRUE(player->IsPlaying("Walk"));
}

TEST_F(ClipPlayerTest, SwitchingClipsAndUnknownNames) {
    Build();
    player->Play("Swing");
    Frames(10);
    player->Play("Walk");
    Frames(40);
    EXPECT_TRUE(receiver->pings.empty()) << "the swing was cut off before its event";
    std::vector<std::string> lines;
    rt.Log().AddSink([&](std::string_view l) { lines.emplace_back(l); });
    player->Play("Dance");
    EXPECT_TRUE(player->IsPlaying("Walk")) << "an unknown name changes nothing";
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Dance"), std::string::npos);
}

TEST_F(ClipPlayerTest, EventThatHidesItsEntityEndsThePass) {
    Build();
    receiver->hideOnPing = true;
    player->Play("Swing");
    Frames(30);
    EXPECT_EQ(receiver->pings.size(), 1u);
    EXPECT_FALSE(sword->ActiveSelf());
    Frames(60);
    EXPECT_TRUE(receiver->pongs.empty()) << "no event runs on a hidden entity";
}

TEST_F(ClipPlayerTest, AClipStartedEarlierInTheFrameDoesNotRunAheadOfItsStart) {
    // The starter's entity is created first, so it updates before the player.
    Build([](Scene& s) -> Component* { return &s.CreateEntity("Starter").Add<Starter>(); });
    auto& starter = *static_cast<Starter*>(first);
    starter.player = player;
    starter.atFrame = rt.Clock().Frame() + 3;
    Frames(3);
    ASSERT_GE(starter.startedAt, 0.0);
    Frames(29);
    EXPECT_TRUE(receiver->pings.empty()) << "fired before 0.5 s had passed since Play";
    Frames(1);
    ASSERT_EQ(receiver->pings.size(), 1u);
    EXPECT_NEAR(receiver->pings[0] - starter.startedAt, 0.5, 1e-5);
}

TEST_F(ClipPlayerTest, PlayOnEnableReplaysEachTimeTheEffectIsShown) {
    Build();
    player->playOnEnable = "Swing";
    for (int show = 1; show <= 2; ++show) {
        sword->SetActive(false);
        sword->SetActive(true);
        Frames(31);
        EXPECT_EQ(receiver->pings.size(), static_cast<size_t>(show)) << "showing " << show;
        EXPECT_TRUE(player->IsPlaying("Swing"));
    }
    EXPECT_EQ(TraceLines({"\"ev\":\"clip\"", "\"name\":\"Swing\""}).size(), 2u);
}

}  // namespace
