// A clip's pose is written when something looks at its targets, not when it
// advances: whatever reads, whenever it reads, sees the pose an immediate
// write would have shown.
#include <cmath>

#include "anim_fixture.h"
#include "engine/platform/game_math.h"

using namespace engine;
using namespace animtest;

namespace {

// Told of every transform change of the entity it watches.
class CountingWatcher : public TransformWatcher {
public:
    int calls = 0;
    void TransformChanged(Entity&, int32_t) override { ++calls; }
};

// On "Ping" (1 s into the spin) reads the blade's turn.
class PingReader : public Component {
public:
    Entity* blade = nullptr;
    std::vector<float> turns;
    void Ping() { turns.push_back(blade->LocalEulerAngles().y); }
    static constexpr std::string_view kTypeName = "PingReader";
    static void Describe(Schema<PingReader>& s) { s.Op("Ping", &PingReader::Ping); }
};

class LazyPoseTest : public AnimFixture {
protected:
    LazyPoseTest() { rt.Registry().Register<PingReader>(); }
    // A spinner turning its blade a half turn a second; a tip sits one unit
    // out along the blade.
    void Build() {
        Scene& s = rt.GetScene();
        s.BeginBuild("Test");
        spinner = &s.CreateEntity("Spinner");
        spinner->SetPosition({5, 0, 0});
        blade = &s.CreateEntity("Blade", spinner);
        tip = &s.CreateEntity("Tip", blade);
        tip->SetLocalPosition({0, 0, 1});
        reader = &spinner->Add<PingReader>();
        reader->blade = blade;
        auto& player = spinner->Add<ClipPlayer>();
        player.clips = {{{"spin.json"}}};
        player.playOnCreate = "Spin";
        s.FinishBuild();
    }
    // The blade's turn `frames` frames of 1/60 s after the start, in degrees.
    static float TurnAfter(int frames) { return std::fmod(180.0f * float(frames) / 60.0f, 360.0f); }
    static float Wrap(float degrees) { return std::fmod(degrees + 720.0f, 360.0f); }

    Entity* spinner = nullptr;
    Entity* blade = nullptr;
    Entity* tip = nullptr;
    PingReader* reader = nullptr;
};

TEST_F(LazyPoseTest, EveryWayOfLookingSeesTheCurrentPose) {
    enum class First { BladeTurn, TipPosition, TipVersion };
    struct Case {
        const char* name;
        int every;          // look every this many frames; unlooked frames owe the pose
        First first;        // what is looked at first (it writes the owed pose)
        bool alone = false;  // and nothing else
    };
    const Case cases[] = {
        {"the target's turn, every frame", 1, First::BladeTurn},
        {"a world position below, every frame", 1, First::TipPosition},
        {"a version below, every frame", 1, First::TipVersion},
        {"a world position below, every seventh frame", 7, First::TipPosition},
        {"a version below, once a second", 60, First::TipVersion},
        {"the target's turn, once a second", 60, First::BladeTurn},
        {"only a version below, every frame", 1, First::TipVersion, true},
        {"only a world position below, every third frame", 3, First::TipPosition, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt.GetScene().Clear();
        Build();
        uint64_t lastVersion = tip->TransformVersion();
        for (int frame = 1; frame <= 150; ++frame) {
            Frames(1);
            if (frame % c.every) continue;
            const float turn = TurnAfter(frame);
            const float a = glm::radians(turn);
            auto lookAtTurn = [&] {
                EXPECT_NEAR(Wrap(blade->LocalEulerAngles().y), turn, 0.05f) << "frame " << frame;
            };
            auto lookAtTip = [&] {
                const glm::vec3 p = tip->Position();
                EXPECT_NEAR(p.x, 5.0f + std::sin(a), 1e-3f) << "frame " << frame;
                EXPECT_NEAR(p.z, std::cos(a), 1e-3f) << "frame " << frame;
            };
            auto lookAtVersion = [&] {
                const uint64_t v = tip->TransformVersion();
                EXPECT_NE(v, lastVersion) << "frame " << frame;
                lastVersion = v;
            };
            if (c.first == First::BladeTurn) lookAtTurn();
            if (c.first == First::TipPosition) lookAtTip();
            if (c.first == First::TipVersion) lookAtVersion();
            if (c.alone) continue;
            if (c.first != First::BladeTurn) lookAtTurn();
            if (c.first != First::TipPosition) lookAtTip();
            if (c.first != First::TipVersion) lookAtVersion();
        }
    }
}

TEST_F(LazyPoseTest, AnEventSeesThePoseOfTheFrameBefore) {
    Build();
    Frames(60);  // the ping at 1 s fires in frame 60, before that frame's pose
    ASSERT_EQ(reader->turns.size(), 1u);
    EXPECT_NEAR(Wrap(reader->turns[0]), TurnAfter(59), 0.05f);
}

TEST_F(LazyPoseTest, AWriteAfterTheClipWinsUntilTheNextFrame) {
    Build();
    Frames(10);
    blade->SetLocalRotation(EulerToQuat({0, 45, 0}));
    EXPECT_NEAR(blade->LocalEulerAngles().y, 45.0f, 0.05f);
    Frames(1);
    EXPECT_NEAR(Wrap(blade->LocalEulerAngles().y), TurnAfter(11), 0.05f);
}

TEST_F(LazyPoseTest, AWatchedEntityBelowIsToldOfEveryFrame) {
    Build();
    CountingWatcher watcher;
    Frames(5);
    tip->Watch(&watcher, 0);
    Frames(20);
    EXPECT_GE(watcher.calls, 20);
    tip->Watch(nullptr, -1);
    const int before = watcher.calls;
    Frames(20);
    EXPECT_EQ(watcher.calls, before);
}

// Hears changes with the token it was given, and what the tip looked like then.
class TokenWatcher : public TransformWatcher {
public:
    std::vector<int32_t> tokens;
    void TransformChanged(Entity&, int32_t token) override { tokens.push_back(token); }
};

TEST_F(LazyPoseTest, LazyWatchersHearOfOwedPosesWithoutTakingThemOn) {
    Build();
    Frames(5);
    TokenWatcher first, second;
    // Frame 5's pose is owed and unread: watching writes it, unheard.
    tip->WatchLazily(first, 1);
    tip->WatchLazily(second, 2);
    tip->WatchLazily(first, 7);  // a second call only changes the token
    EXPECT_EQ(tip->LazyWatcherCount(), 2u);
    // Nobody reads: the pose owed in the next frame is told once, and the
    // ones owed after it (while the first is still unread) are not.
    Frames(5);
    EXPECT_EQ(first.tokens, std::vector<int32_t>{7});
    EXPECT_EQ(second.tokens, std::vector<int32_t>{2});
    // A read writes the pose (its write is a change both hear) and the next
    // frame's owed pose is told again.
    const glm::vec3 p = tip->Position();
    EXPECT_NEAR(p.x, 5.0f + std::sin(glm::radians(TurnAfter(10))), 1e-3f);
    EXPECT_EQ(first.tokens.size(), 2u);
    Frames(1);
    EXPECT_EQ(first.tokens.size(), 3u);
    EXPECT_EQ(second.tokens.size(), 3u);
    // An exact watcher beside them hears every frame; ended watchers hear nothing.
    CountingWatcher exact;
    tip->UnwatchLazily(first);
    tip->UnwatchLazily(first);  // not watching: nothing happens
    tip->Watch(&exact, 0);
    Frames(3);
    EXPECT_GE(exact.calls, 3);
    EXPECT_EQ(first.tokens.size(), 3u);
    EXPECT_GE(second.tokens.size(), 6u);
    tip->Watch(nullptr, -1);
    tip->UnwatchLazily(second);
    EXPECT_EQ(tip->LazyWatcherCount(), 0u);
    const size_t heard = second.tokens.size();
    Frames(3);
    (void)tip->Position();
    EXPECT_EQ(second.tokens.size(), heard);
}

TEST_F(LazyPoseTest, RemovingTheSpinnerLeavesNothingOwed) {
    Build();
    Frames(10);
    // A tip taken out from under the blade keeps the pose it had.
    tip->SetParent(nullptr);
    const glm::vec3 kept = tip->Position();
    rt.GetScene().Remove(*spinner);
    Frames(2);
    EXPECT_NEAR(glm::length(tip->Position() - kept), 0.0f, 1e-5f);
    EXPECT_NEAR(kept.x, 5.0f + std::sin(glm::radians(TurnAfter(10))), 1e-3f);
}

}  // namespace
