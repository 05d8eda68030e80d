/*
 * Feeds key, pad axis and pad button changes to a DeviceControls and checks the sticks, named
 * actions and pointer events that come out. Some tests read the sticks straight from the device;
 * others call Apply, which passes changes on to an InputState, and read the result back from
 * there. Apply depends on what the device held at the previous Apply, so those tests are running
 * histories in which the order of changes and Apply calls matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"

using namespace engine;

namespace {
// Compares with a tolerance because dead zone scaling and diagonals go through rounding float
// arithmetic.
void ExpectVec(glm::vec2 a, glm::vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
}
}  // namespace

TEST(DeviceControls, KeysSteerLikeAThumbStick) {
    const float d = std::sqrt(0.5f);
    struct Case {
        std::vector<Key> keys;
        glm::vec2 steer;
    } cases[] = {
        {{}, {0, 0}},
        {{Key::W}, {0, 1}},
        {{Key::Down}, {0, -1}},
        {{Key::A}, {-1, 0}},
        {{Key::Right}, {1, 0}},
        {{Key::W, Key::D}, {d, d}},          // a diagonal stays on the unit circle
        {{Key::Up, Key::Left}, {-d, d}},     // arrows and letters are the same controls
        {{Key::A, Key::D}, {0, 0}},          // opposite keys cancel
        {{Key::W, Key::Up, Key::D}, {d, d}}, // the same direction twice counts once
    };
    // A fresh device per case keeps keys from carrying over. In the last case, counting W and Up
    // separately would give (1, 2) and steer to about (0.45, 0.89) instead of the even diagonal.
    for (const auto& c : cases) {
        DeviceControls dev;
        for (Key k : c.keys) dev.SetKey(k, true);
        SCOPED_TRACE(c.keys.size());
        ExpectVec(dev.Steer(), c.steer);
    }
}

TEST(DeviceControls, PadSticksHaveADeadZoneAndKeysWin) {
    DeviceControls dev;
    dev.SetPadAxis(PadAxis::LeftX, 0.15f);  // inside the 0.2 dead zone
    ExpectVec(dev.Steer(), {0, 0});
    dev.SetPadAxis(PadAxis::LeftX, 0.6f);  // (0.6 - 0.2) / 0.8
    ExpectVec(dev.Steer(), {0.5f, 0});
    // Full deflection maps to (1 - 0.2) / 0.8 = 1 on each axis, so the corner is (1, 1) with
    // length 1.41, and pulling it back to length 1 leaves about 0.71 per axis.
    dev.SetPadAxis(PadAxis::LeftY, 1.0f);
    dev.SetPadAxis(PadAxis::LeftX, 1.0f);  // the corner is clamped to the rim
    ExpectVec(dev.Steer(), {std::sqrt(0.5f), std::sqrt(0.5f)});
    // The pad is still in its corner here, so the expected (0, -1) shows that a key replaces the
    // whole stick and is not added to it.
    dev.SetKey(Key::S, true);
    ExpectVec(dev.Steer(), {0, -1});

    dev.SetPadAxis(PadAxis::RightX, -1.0f);
    ExpectVec(dev.Second(), {-1, 0});
    dev.SetKey(Key::E, true);  // Q/E swing the second stick
    ExpectVec(dev.Second(), {1, 0});
    dev.SetKey(Key::Q, true);
    ExpectVec(dev.Second(), {-1, 0}) ;  // both keys cancel, the pad rules again
}

TEST(DeviceControls, ApplyWritesChangesOnlySoAnIdleDeviceLeavesOtherSourcesAlone) {
    InputState input;
    DeviceControls dev;
    input.SetStick(StickControl::Steer, {0.3f, 0.3f});  // from elsewhere
    dev.Apply(input);
    ExpectVec(input.Stick(StickControl::Steer), {0.3f, 0.3f});
    dev.SetKey(Key::D, true);
    dev.Apply(input);
    ExpectVec(input.Stick(StickControl::Steer), {1, 0});
    // The release has to write a zero, otherwise the input would keep the last (1, 0) and steering
    // would never stop.
    dev.SetKey(Key::D, false);
    dev.Apply(input);
    ExpectVec(input.Stick(StickControl::Steer), {0, 0});  // the release is a change
    dev.SetPadAxis(PadAxis::RightX, 1.0f);
    dev.Apply(input);
    ExpectVec(input.Stick(StickControl::Second), {1, 0});
}

TEST(DeviceControls, JumpIsPressedOncePerPressOfSpaceOrThePadButton) {
    InputState input;
    DeviceControls dev;
    dev.SetKey(Key::Space, true);
    dev.SetKey(Key::Space, true);  // key repeat
    // Space is up again before Apply runs, yet its Jump is still expected: presses are remembered
    // as they happen, not sampled from the keys held at Apply.
    dev.SetKey(Key::Space, false);
    dev.SetPadButton(PadButton::South, true);
    dev.SetPadButton(PadButton::East, true);  // unbound
    dev.BindKey(Key::Q, "Cast");
    dev.SetKey(Key::Q, true);
    dev.Apply(input);
    std::vector<std::string> actions;
    input.TakeActions(actions);
    EXPECT_EQ(actions, (std::vector<std::string>{"Jump", "Jump", "Cast"}));
    // Q and the South button are still down, so an Apply that looked at held state would repeat
    // their actions.
    dev.Apply(input);
    input.TakeActions(actions);
    EXPECT_TRUE(actions.empty()) << "held keys press nothing more";
}

// Steering with keys or the pad is the thumb on the stick: the device pointer
// goes down when steering starts and up when it ends, and nowhere else.
TEST(DeviceControls, SteeringIsThePointerOnTheStick) {
    using K = PointerEvent::Kind;
    // Each step starts from the state the previous one left, so reordering or removing a step
    // changes what the later ones should expect.
    struct Step {
        const char* what;
        void (*change)(DeviceControls&);
        std::vector<K> events;  // device pointer events this Apply writes
        glm::vec2 steer;
    } steps[] = {
        {"at rest", [](DeviceControls&) {}, {}, {0, 0}},
        {"D held", [](DeviceControls& d) { d.SetKey(Key::D, true); }, {K::Down}, {1, 0}},
        {"W added: still steering", [](DeviceControls& d) { d.SetKey(Key::W, true); }, {}, {std::sqrt(0.5f), std::sqrt(0.5f)}},
        {"D released, W held", [](DeviceControls& d) { d.SetKey(Key::D, false); }, {}, {0, 1}},
        {"W released", [](DeviceControls& d) { d.SetKey(Key::W, false); }, {K::Up}, {0, 0}},
        {"opposite keys are no steering", [](DeviceControls& d) { d.SetKey(Key::A, true); d.SetKey(Key::D, true); }, {}, {0, 0}},
        {"one of them let go", [](DeviceControls& d) { d.SetKey(Key::A, false); }, {K::Down}, {1, 0}},
        {"D let go", [](DeviceControls& d) { d.SetKey(Key::D, false); }, {K::Up}, {0, 0}},
        {"pad inside the dead zone", [](DeviceControls& d) { d.SetPadAxis(PadAxis::LeftX, 0.1f); }, {}, {0, 0}},
        {"pad deflected", [](DeviceControls& d) { d.SetPadAxis(PadAxis::LeftX, 0.0f); d.SetPadAxis(PadAxis::LeftY, -1.0f); }, {K::Down}, {0, -1}},
        {"pad from stick to key: one thumb", [](DeviceControls& d) { d.SetKey(Key::Left, true); }, {}, {-1, 0}},
        {"key up, pad still out", [](DeviceControls& d) { d.SetKey(Key::Left, false); }, {}, {0, -1}},
        {"second stick is not steering", [](DeviceControls& d) { d.SetPadAxis(PadAxis::LeftY, 0.0f); d.SetKey(Key::Q, true); }, {K::Up}, {0, 0}},
        {"down and up inside one frame write nothing",
         [](DeviceControls& d) { d.SetKey(Key::S, true); d.SetKey(Key::S, false); }, {}, {0, 0}},
        {"held when focus goes", [](DeviceControls& d) { d.SetKey(Key::A, true); }, {K::Down}, {-1, 0}},
        {"focus lost forgets the key", [](DeviceControls& d) { d.ReleaseAll(); }, {K::Up}, {0, 0}},
    };
    InputState input;
    DeviceControls dev;
    std::vector<PointerEvent> events;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change(dev);
        dev.Apply(input);
        // Taking the events after every Apply empties the queue, so the list compared below
        // belongs to this step alone.
        input.TakePointerEvents(events);
        std::vector<K> kinds;
        for (const PointerEvent& e : events) {
            EXPECT_EQ(e.id, InputState::kDevice);
            EXPECT_FALSE(e.hasPosition) << "the thumb touches no widget";
            kinds.push_back(e.kind);
        }
        // Comparing the whole list catches surplus events as well as missing ones, which matters
        // for the steps that expect none.
        EXPECT_EQ(kinds, s.events);
        // Checked even when no event is due: letting go of Left with the pad still out moves the
        // stick from (-1, 0) to (0, -1) without lifting the pointer.
        ExpectVec(input.Stick(StickControl::Steer), s.steer);
    }
}
