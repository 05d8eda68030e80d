#include <gtest/gtest.h>

#include "engine/scene/runtime.h"
#include "game/hazards/destroy_timer.h"

using namespace engine;

namespace {
// Builds one entity with a DestroyTimer and reports the first frame at which
// its handle reads empty (0 when removed during creation).
int FrameOfRemoval(float timer, float fps) {
    Runtime rt;
    Scene& s = rt.GetScene();
    s.BeginBuild("Test");
    Entity& e = s.CreateEntity("Effect");
    e.Add<game::DestroyTimer>().timer = timer;
    EntityRef ref = e.Ref();
    s.FinishBuild();
    if (!ref) return 0;
    for (int frame = 1; frame <= 1000; ++frame) {
        rt.Frame(1.0f / fps);
        if (!ref) return frame;
    }
    return -1;
}
}  // namespace

TEST(DestroyTimer, RemovesItsEntityTimerSecondsAfterCreation) {
    struct Case {
        float timer, fps;
        int frame;
    } cases[] = {
        {0.0f, 60, 0},    // at once, during creation
        {1.0f, 60, 60},   // at the end of the frame whose clock reaches 1 s
        {1.5f, 30, 45},
        {0.01f, 60, 1},   // never later than the first frame past the delay
    };
    for (const auto& c : cases) EXPECT_EQ(FrameOfRemoval(c.timer, c.fps), c.frame) << "timer " << c.timer;
}
