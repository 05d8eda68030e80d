#include <gtest/gtest.h>

#include "fixtures.h"

using namespace engine;
using fixtures::Events;

namespace {
// A component whose routines write what they do into a log with the frame number.
class Blinker : public Component {
public:
    Events* log = nullptr;
    int64_t Frame() const { return Clock().Frame(); }
    void Note(const std::string& s) { log->push_back(s + "@" + std::to_string(Frame())); }

    Routine WaitThen(float seconds, std::string what) {
        Note("start " + what);
        co_await Wait(seconds);
        Note(what);
    }
    Routine Repeat(float seconds, int times) {
        for (int i = 0; i < times; ++i) {
            co_await Wait(seconds);
            Note("tick");
        }
    }
    // Deactivates its own entity in the middle of a step.
    Routine SelfStop() {
        co_await Wait(0);
        Note("before");
        GetEntity().SetActive(false);
        Note("after");  // the step still finishes
        co_await Wait(0);
        Note("never");
    }
};

struct Fixture {
    Events log;
    Runtime rt;
    Blinker* b = nullptr;
    Fixture() {
        Scene& s = rt.GetScene();
        b = &s.CreateEntity("Blinker").Add<Blinker>();
        b->log = &log;
    }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) rt.Frame(dt);
    }
};
}  // namespace

TEST(Routine, FirstStepRunsAtOnceAndAWaitNeverEndsInItsOwnFrame) {
    struct Case {
        float wait;
        int64_t resumeFrame;  // waits begin in frame 1 at 60 fps
    } cases[] = {
        {0.0f, 2},         // "next frame"
        {0.01f, 2},        // shorter than a frame: still the next frame
        {1.0f / 60.0f, 2}, // exactly one frame
        {0.02f, 3},        // due at 0.0367: frame 3 is at 0.05
        {2.25f, 136},      // 135 frames later, not one more on float dust
    };
    for (const auto& c : cases) {
        Fixture f;
        f.rt.Frame(1.0f / 60.0f);
        f.b->StartRoutine(f.b->WaitThen(c.wait, "done"));
        ASSERT_EQ(f.log.size(), 1u) << "first step at once";
        EXPECT_EQ(f.log[0], "start done@1");
        f.Frames(200);
        ASSERT_EQ(f.log.size(), 2u);
        EXPECT_EQ(f.log[1], "done@" + std::to_string(c.resumeFrame)) << "wait " << c.wait;
    }
}

TEST(Routine, StepsTakeAtLeastOneFrameEach) {
    // 250 waits of 0.01 s at 60 fps take 250 frames, not 150.
    Fixture f;
    f.b->StartRoutine(f.b->Repeat(0.01f, 250));
    f.Frames(249);
    EXPECT_EQ(f.log.size(), 249u);
    f.Frames(5);
    EXPECT_EQ(f.log.size(), 250u);
}

TEST(Routine, DeactivationAndRemovalEndTheEntitysRoutines) {
    {
        Fixture f;
        f.b->StartRoutine(f.b->Repeat(0.0f, 100));
        f.Frames(3);
        EXPECT_EQ(f.log.size(), 3u);
        f.b->GetEntity().SetActive(false);
        EXPECT_EQ(f.rt.Routines().WaitingCount(), 0u);
        f.b->GetEntity().SetActive(true);
        f.Frames(3);
        EXPECT_EQ(f.log.size(), 3u) << "reactivation does not bring an ended routine back";
    }
    {
        Fixture f;
        f.b->StartRoutine(f.b->Repeat(0.0f, 100));
        f.Frames(2);
        f.rt.GetScene().Remove(f.b->GetEntity(), 0.1f);
        f.Frames(10);
        EXPECT_EQ(f.rt.Routines().WaitingCount(), 0u);
        EXPECT_LT(f.log.size(), 12u);
        EXPECT_GE(f.log.size(), 7u) << "the routine ran until the delayed removal";
    }
    {
        // Deactivating its own entity from inside a step: the step finishes, no later step runs.
        Fixture f;
        f.b->StartRoutine(f.b->SelfStop());
        f.Frames(5);
        EXPECT_EQ(f.log, (Events{"before@1", "after@1"}));
        EXPECT_EQ(f.rt.Routines().WaitingCount(), 0u);
    }
    {
        // A parent's deactivation ends a child's routines too.
        Fixture f;
        Entity& parent = f.rt.GetScene().CreateEntity("Parent");
        f.b->GetEntity().SetParent(&parent);
        f.b->StartRoutine(f.b->Repeat(0.0f, 100));
        parent.SetActive(false);
        f.Frames(3);
        EXPECT_TRUE(f.log.empty());
    }
    {
        // An inactive entity cannot start a routine.
        Fixture f;
        f.b->GetEntity().SetActive(false);
        f.b->StartRoutine(f.b->WaitThen(0.0f, "x"));
        EXPECT_TRUE(f.log.empty());
    }
}

TEST(Routine, WaitingRoutinesDoNotBlockEachOther) {
    Fixture f;
    f.b->StartRoutine(f.b->WaitThen(0.05f, "late"));
    f.b->StartRoutine(f.b->WaitThen(0.0f, "early"));
    f.Frames(10);
    EXPECT_EQ(f.log, (Events{"start late@0", "start early@0", "early@1", "late@3"}));
}

namespace {
// Routines of several frame sizes that keep a block of their own values across
// waits and check them at the end: frames that shared memory would corrupt
// each other's values.
class Keeper : public Component {
public:
    std::vector<int>* intact = nullptr;
    std::vector<int>* damaged = nullptr;
    template <int N>
    Routine Keep(int id, float seconds) {
        int values[N];
        for (int& v : values) v = id;
        co_await Wait(seconds);
        for (int& v : values) v += id;
        co_await Wait(seconds);
        bool ok = true;
        for (const int v : values) ok = ok && v == 2 * id;
        (ok ? intact : damaged)->push_back(id);
    }
};
}  // namespace

TEST(Routine, ManyRoutinesAliveAtOnceEachKeepTheirOwnFrame) {
    std::vector<int> intact, damaged;
    Runtime rt;
    Keeper& k = rt.GetScene().CreateEntity("Keeper").Add<Keeper>();
    k.intact = &intact;
    k.damaged = &damaged;
    // Two rounds: the second runs in frames the first gave back.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 40; ++i) {
            const int id = round * 1000 + i * 4;
            const float wait = 0.05f + 0.01f * float(i % 7);
            k.StartRoutine(k.Keep<1>(id, wait));
            k.StartRoutine(k.Keep<40>(id + 1, wait));
            k.StartRoutine(k.Keep<200>(id + 2, wait));
            k.StartRoutine(k.Keep<700>(id + 3, wait));
            rt.Frame(1.0f / 60.0f);
        }
        for (int f = 0; f < 60; ++f) rt.Frame(1.0f / 60.0f);
    }
    EXPECT_TRUE(damaged.empty()) << damaged.size() << " routines found their values changed";
    EXPECT_EQ(intact.size(), 320u);
    EXPECT_EQ(rt.Routines().WaitingCount(), 0u);
}
