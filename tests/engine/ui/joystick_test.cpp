#include <gtest/gtest.h>

#include "ui_fixture.h"

using namespace engine;
using uitest::UiFixture;

namespace {
// A steering stick in the bottom-left quarter and the orbit camera's fixed
// stick in the bottom-right corner.
struct StickScene : UiFixture {
    Joystick* steer = nullptr;
    Joystick* second = nullptr;
    StickScene() {
        S().BeginBuild("Level-1");
        Entity& a = Widget("Joystick", "BottomLeft", {0, 0}, {640, 360});
        steer = &a.Add<Joystick>();
        Entity& b = Widget("FixedJoystick", "BottomRight", {-20, -20}, {200, 200});
        b.SetTag("FixedJoy");
        second = &b.Add<Joystick>();
        second->kind = JoystickKind::Fixed;
        second->control = StickControl::Second;
        S().FinishBuild();
    }
    void Step() { rt.Frame(1.0f / 60.0f); }
};

void ExpectAxes(const Joystick& j, float x, float y) {
    EXPECT_NEAR(j.Horizontal(), x, 1e-5f);
    EXPECT_NEAR(j.Vertical(), y, 1e-5f);
}
}  // namespace

TEST(Joystick, ScriptedSticksDriveTheirControls) {
    StickScene f;
    f.input.SetStick(StickControl::Steer, {0.35f, -0.2f});
    f.input.SetStick(StickControl::Second, {-1.0f, 0.0f});
    f.Step();
    ExpectAxes(*f.steer, 0.35f, -0.2f);
    ExpectAxes(*f.second, -1.0f, 0.0f);
    f.Step();  // a held stick stays until changed
    ExpectAxes(*f.steer, 0.35f, -0.2f);
    f.input.SetStick(StickControl::Steer, {3.0f, -7.0f});  // out of range: clamped per axis
    f.Step();
    ExpectAxes(*f.steer, 1.0f, -1.0f);
    f.input.SetStick(StickControl::Steer, {0.0f, 0.0f});
    f.Step();
    ExpectAxes(*f.steer, 0.0f, 0.0f);
}

TEST(Joystick, FixedStickMeasuresFromItsCentreWithYUp) {
    StickScene f;
    const glm::vec2 c = f.ui.RectOf(f.second->GetEntity()).Center();
    ASSERT_NEAR(c.x, 1280 - 20 - 100, 1e-3f);
    f.input.PointerDown(1, c + glm::vec2(45, -45));  // right and up on the screen
    f.Step();
    ExpectAxes(*f.second, 0.5f, 0.5f);
    EXPECT_TRUE(f.second->IsHeld());
    f.input.PointerMove(1, c + glm::vec2(0, 900));  // far below: clamped to the rim
    f.Step();
    ExpectAxes(*f.second, 0.0f, -1.0f);
    f.input.PointerMove(1, c + glm::vec2(300, 400));
    f.Step();
    ExpectAxes(*f.second, 0.6f, -0.8f);
    // While held, the held value of its control is ignored; on release it rules again.
    f.input.SetStick(StickControl::Second, {0.25f, 0.0f});
    f.Step();
    ExpectAxes(*f.second, 0.6f, -0.8f);
    f.input.PointerUp(1, c);
    f.Step();
    ExpectAxes(*f.second, 0.25f, 0.0f);
    EXPECT_FALSE(f.second->IsHeld());
}

TEST(Joystick, FloatingStickCentresWhereTheFingerLands) {
    StickScene f;
    f.ui.SetScreenSize({2560, 1440});  // handle range doubles with the scale
    const glm::vec2 p(300, 1200);
    f.input.PointerDown(7, p);
    f.Step();
    ExpectAxes(*f.steer, 0.0f, 0.0f);
    EXPECT_EQ(f.steer->BaseCentre(), p);
    f.input.PointerMove(7, p + glm::vec2(-90, 0));  // half of 2 x 90 px
    f.Step();
    ExpectAxes(*f.steer, -0.5f, 0.0f);
    // A second finger on the same stick does not take it over.
    f.input.PointerDown(8, p + glm::vec2(50, 50));
    f.input.PointerMove(8, p + glm::vec2(100, 50));
    f.Step();
    ExpectAxes(*f.steer, -0.5f, 0.0f);
}

TEST(Joystick, HidingAHeldStickReleasesIt) {
    StickScene f;
    const glm::vec2 c = f.ui.RectOf(f.second->GetEntity()).Center();
    f.input.PointerDown(1, c + glm::vec2(90, 0));
    f.Step();
    ExpectAxes(*f.second, 1.0f, 0.0f);
    f.second->GetEntity().SetActive(false);
    ExpectAxes(*f.second, 0.0f, 0.0f);
    EXPECT_FALSE(f.second->IsHeld());
    f.input.PointerMove(1, c + glm::vec2(-90, 0));
    f.Step();
    f.second->GetEntity().SetActive(true);
    f.Step();
    ExpectAxes(*f.second, 0.0f, 0.0f) ;
}

TEST(PrimaryPointer, FirstFingerIsPrimaryAndItsEventsLastOneFrame) {
    StickScene f;
    f.Step();
    EXPECT_FALSE(f.ui.PrimaryDown());
    f.input.PointerDown(1, {100, 100});
    f.Step();
    EXPECT_TRUE(f.ui.PrimaryDown());
    EXPECT_TRUE(f.ui.PrimaryHeld());
    f.Step();
    EXPECT_FALSE(f.ui.PrimaryDown()) << "went down last frame, not this one";
    f.input.PointerDown(2, {200, 100});  // a second finger is not the primary
    f.Step();
    EXPECT_FALSE(f.ui.PrimaryDown());
    f.input.PointerUp(2, {200, 100});
    f.Step();
    EXPECT_FALSE(f.ui.PrimaryUp());
    f.input.PointerUp(1, {100, 100});
    f.Step();
    EXPECT_TRUE(f.ui.PrimaryUp());
    EXPECT_FALSE(f.ui.PrimaryHeld());

    // The script's pointer: down and up in one frame gives both events.
    f.input.ScriptPointerDown();
    f.input.ScriptPointerUp();
    f.Step();
    EXPECT_TRUE(f.ui.PrimaryDown());
    EXPECT_TRUE(f.ui.PrimaryUp());
    // A scripted touch hits no widget.
    EXPECT_FALSE(f.steer->IsHeld());
    // An up with no down, and a repeated down, are ignored.
    f.input.ScriptPointerUp();
    f.Step();
    EXPECT_FALSE(f.ui.PrimaryUp());
    f.input.ScriptPointerDown();
    f.input.ScriptPointerDown();
    f.input.ScriptPointerUp();
    f.Step();
    EXPECT_FALSE(f.ui.PrimaryHeld());
}

TEST(PrimaryPointer, CancelLiftsEveryPointerWithoutAClick) {
    StickScene f;
    int presses = 0;
    f.S().BeginBuild("Level-1");
    Entity& e = f.Widget("PauseButton", "TopRight", {0, 0}, {100, 100});
    e.Add<Button>().onPress = [&] { ++presses; };
    f.S().FinishBuild();
    const glm::vec2 stick = f.ui.RectOf(f.second->GetEntity()).Center();
    f.input.PointerDown(1, stick + glm::vec2(90, 0));
    f.input.PointerDown(2, {1230, 50});  // on the button
    f.Step();
    ASSERT_TRUE(f.second->IsHeld());
    f.input.CancelPointers();  // the window lost focus; no lifts will come
    f.Step();
    EXPECT_TRUE(f.ui.PrimaryUp());
    EXPECT_FALSE(f.ui.PrimaryHeld());
    EXPECT_FALSE(f.second->IsHeld());
    ExpectAxes(*f.second, 0.0f, 0.0f);
    // The late lift of finger 2 over the button is no click; the next touch is primary again.
    f.input.PointerUp(2, {1230, 50});
    f.input.PointerDown(3, {600, 100});
    f.Step();
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(f.ui.PrimaryDown());
}
