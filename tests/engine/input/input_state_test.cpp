/*
 * Checks that InputState hands out queued pointer events once, in arrival order across pointers,
 * and limits stick values as they are set.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input_state.h"

using namespace engine;

TEST(InputState, EventsAreTakenOnceInOrder) {
    InputState input;
    input.PointerDown(1, {10, 20});
    input.ScriptPointerDown();
    input.PointerMove(1, {11, 21});
    input.PointerUp(1, {12, 22});
    std::vector<PointerEvent> events;
    input.TakePointerEvents(events);
    // Stops here on a wrong count, since the indexing below would run past the end.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, PointerEvent::Kind::Down);
    EXPECT_EQ(events[0].id, 1);
    EXPECT_EQ(events[1].id, InputState::kScript);
    EXPECT_FALSE(events[1].hasPosition);
    EXPECT_EQ(events[2].kind, PointerEvent::Kind::Move);
    EXPECT_EQ(events[3].kind, PointerEvent::Kind::Up);
    EXPECT_EQ(events[3].position, glm::vec2(12, 22));
    // The vector still holds four events, so the second take must also clear it.
    input.TakePointerEvents(events);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(input.HasPendingEvents());
}

TEST(InputState, SticksAreClampedPerAxisAndNaNIsRest) {
    InputState input;
    // Only y is cut; scaling the whole vector would turn x into 0.18.
    input.SetStick(StickControl::Steer, {0.36f, -2.0f});
    input.SetStick(StickControl::Second, {NAN, 0.5f});
    EXPECT_EQ(input.Stick(StickControl::Steer), glm::vec2(0.36f, -1.0f));
    EXPECT_EQ(input.Stick(StickControl::Second), glm::vec2(0.0f, 0.5f));
}
