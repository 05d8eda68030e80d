/*
 * Drives buttons through whole frames and checks which operations run, in what order and how
 * often. A scene is built between BeginBuild and FinishBuild, then taps, pointer events or device
 * actions are queued, and nothing runs until the next call to Frame. A Target component records
 * each call in a log and counts its presses, so the tests can compare exact sequences. Frames of
 * 0.02 seconds include one physics step, while a first frame of 0.01 does not reach one, which
 * decides whether "fixed" appears in the log.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ui_fixture.h"

using namespace engine;
using uitest::Target;
using uitest::UiFixture;

namespace {
// A level-like screen: a controller with the operations and a popup with the
// revive button, a jump button and a full-screen joystick area behind them.
struct ButtonScene : UiFixture {
    std::vector<std::string> log;
    Entity* controller = nullptr;
    Entity* popup = nullptr;
    Button* revive = nullptr;
    Button* jump = nullptr;
    Button* broken = nullptr;

    ButtonScene() {
        S().BeginBuild("Level-1");
        controller = &S().CreateEntity("GameController");
        // Target writes into this scene's own log through a pointer, so the scene must stay where
        // it was built.
        controller->Add<Target>().log = &log;
        popup = &Widget("GameOverPopUp", "Center", {0, 0}, {400, 300});
        Entity& r = Widget("ReviveButton", "Center", {0, 0}, {100, 50}, popup);
        revive = &r.Add<Button>();
        revive->target = controller;
        revive->operation = "Target.Hit";
        Entity& j = Widget("JumpButton", "BottomRight", {-20, -20}, {100, 100});
        jump = &j.Add<Button>();
        jump->target = controller;
        jump->operation = "Target.Other";
        jump->action = "Jump";
        jump->pressOnDown = true;
        Entity& b = Widget("BrokenButton", "TopLeft", {0, 0}, {50, 50});
        broken = &b.Add<Button>();
        // No target is set here, so the operation is looked up on the button's own entity, which
        // has nothing by that name.
        broken->operation = "Target.Missing";
        // Binding happens no earlier than this, so target and operation can be filled in after the
        // button is added.
        S().FinishBuild();
    }
};
}  // namespace

TEST(Button, TapRunsTheOperationInTheButtonStage) {
    ButtonScene f;
    // Tap returns an empty string when it accepts and otherwise the reason for refusing.
    ASSERT_EQ(f.ui.Tap("ReviveButton"), "");
    EXPECT_TRUE(f.log.empty()) << "a tap only queues the press";
    f.rt.Frame(0.02f);  // exactly one physics step
    // The press runs after the physics step and before the update, so update code already sees its
    // effect in the same frame.
    const std::vector<std::string> expected{"fixed", "press GameController", "update"};
    EXPECT_EQ(f.log, expected);
    f.log.clear();
    f.rt.Frame(0.02f);
    EXPECT_EQ(f.log, (std::vector<std::string>{"fixed", "update"})) << "a press runs once";
}

TEST(Button, TapIsRefusedForMissingHiddenAndUnboundButtons) {
    ButtonScene f;
    f.popup->SetActive(false);  // hides its children with it
    struct Case {
        const char* entity;
        const char* reason;
    } cases[] = {
        {"Nobody", "no entity named \"Nobody\""},
        {"GameController", "has no button"},
        {"ReviveButton", "is hidden"},
        {"BrokenButton", "has no operation \"Missing\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entity);
        const std::string error = f.ui.Tap(c.entity);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    f.rt.Frame(0.02f);
    // A refused tap must leave nothing in the queue, so a whole frame passes before the count is
    // read.
    EXPECT_EQ(f.controller->Get<Target>()->presses, 0);

    f.popup->SetActive(true);
    EXPECT_EQ(f.ui.Tap("ReviveButton"), "");
}

TEST(Button, BindingErrorsAreLoggedAtCreation) {
    UiFixture f;
    std::vector<std::string> lines;
    // Added before the build, because the binding errors are reported while the scene is being
    // finished.
    f.rt.Log().AddSink([&](std::string_view l) { lines.emplace_back(l); });
    f.S().BeginBuild("Test");
    Entity& owner = f.S().CreateEntity("Owner");
    owner.Add<Target>();
    // One way to fail per entry, in the order the lines are expected: empty, no dot, unknown
    // component, missing operation on a component the owner has, and a known component without
    // that operation.
    const char* operations[] = {"", "NoDot", "Ghost.Hit", "Target.Nope", "Label.Hit"};
    for (const char* op : operations) {
        Entity& e = f.S().CreateEntity("B");
        auto& b = e.Add<Button>();
        b.target = &owner;
        b.operation = op;
    }
    f.S().FinishBuild();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[0].find("no operation named"), std::string::npos);
    EXPECT_NE(lines[1].find("is not Component.Operation"), std::string::npos);
    EXPECT_NE(lines[2].find("unknown component \"Ghost\""), std::string::npos);
    EXPECT_NE(lines[3].find("no operation \"Nope\""), std::string::npos);
    EXPECT_NE(lines[4].find("no operation \"Hit\""), std::string::npos);
}

TEST(Button, PointerClickPressesOnReleaseOverTheSameButton) {
    ButtonScene f;
    const glm::vec2 centre(640, 360);  // the revive button
    // Down and up on it in one frame: a click.
    f.input.PointerDown(1, centre);
    // The release need not hit the same point. The button is 100 by 50, so an offset of 10 and 5
    // from its centre is still inside.
    f.input.PointerUp(1, centre + glm::vec2(10, 5));
    f.rt.Frame(0.01f);
    // The count is never reset, so the later checks for 1 mean that no further press was added.
    EXPECT_EQ(f.controller->Get<Target>()->presses, 1);

    // Down on it, dragged off and released elsewhere: no click.
    f.input.PointerDown(1, centre);
    f.rt.Frame(0.01f);
    // This point is outside the 50 by 50 button in the top left corner and hits no other button.
    f.input.PointerMove(1, {100, 100});
    f.input.PointerUp(1, {100, 100});
    f.rt.Frame(0.01f);
    EXPECT_EQ(f.controller->Get<Target>()->presses, 1);

    // Down elsewhere, released over it: no click either.
    f.input.PointerDown(2, {100, 100});
    f.input.PointerUp(2, centre);
    f.rt.Frame(0.01f);
    EXPECT_EQ(f.controller->Get<Target>()->presses, 1);

    // Hidden between down and up: no click.
    f.input.PointerDown(1, centre);
    f.rt.Frame(0.01f);
    // Hiding the popup hides the revive button inside it, so the release finds nothing to click
    // although the press began there.
    f.popup->SetActive(false);
    f.input.PointerUp(1, centre);
    f.rt.Frame(0.01f);
    EXPECT_EQ(f.controller->Get<Target>()->presses, 1);
}

TEST(Button, PressOnDownButtonAndBoundActionPressInTheSameFrame) {
    ButtonScene f;
    const ScreenRect r = f.ui.RectOf(f.jump->GetEntity());
    f.input.PointerDown(3, r.Center());
    f.rt.Frame(0.01f);
    // The pointer is still down, so the press cannot have waited for a release.
    EXPECT_EQ(f.log, (std::vector<std::string>{"other GameController", "update"}));
    EXPECT_TRUE(f.ui.PrimaryDown()) << "a finger on the jump button is the primary pointer";
    f.log.clear();
    f.input.PointerUp(3, r.Center());
    f.input.PressAction("Jump");
    f.input.PressAction("Cast");  // bound to nothing
    f.rt.Frame(0.01f);
    // Two frames of 0.01 add up to one physics step, hence "fixed" this time. The single "other"
    // comes from the bound action; releasing the finger adds none.
    EXPECT_EQ(f.log, (std::vector<std::string>{"fixed", "other GameController", "update"}));
}

TEST(Button, TopmostOfOverlappingButtonsTakesThePointer) {
    UiFixture f;
    std::vector<std::string> log;
    f.S().BeginBuild("Test");
    Entity& back = f.Widget("Back", "Center", {0, 0}, {300, 300});
    back.Add<Target>().log = &log;
    back.Add<Button>().operation = "Target.Hit";
    Entity& front = f.Widget("Front", "Center", {0, 0}, {100, 100});
    front.Add<Target>().log = &log;
    front.Add<Button>().operation = "Target.Hit";
    f.S().FinishBuild();
    // Activation order differs from scene order: the later entity still wins.
    back.SetActive(false);
    back.SetActive(true);
    f.input.PointerDown(1, {640, 360});
    f.input.PointerUp(1, {640, 360});
    // Around the centre at 640, the back button spans 490 to 790 and the front one 590 to 690, so
    // 520 hits just the back one.
    f.input.PointerDown(1, {520, 360});  // only the back one is here
    f.input.PointerUp(1, {520, 360});
    f.rt.Frame(0.01f);
    // Both clicks of the same pointer in one frame are handled, in order. There are two updates
    // because each entity has its own Target.
    EXPECT_EQ(log, (std::vector<std::string>{"press Front", "press Back", "update", "update"}));
}

TEST(Button, ImagesInFrontBlockThePointerUnlessToldNotTo) {
    ButtonScene f;
    const glm::vec2 jump = f.ui.RectOf(f.jump->GetEntity()).Center();
    // A full-screen overlay after the HUD in scene order, like "please wait".
    Entity& overlay = f.Widget("PleaseWait", "Stretch", {0, 0}, {0, 0});
    Image& veil = overlay.Add<Image>();
    f.input.PointerDown(1, jump);
    f.input.PointerUp(1, jump);
    f.rt.Frame(0.01f);
    // Counts entries in the log, so clearing the log between the parts starts the count again.
    auto jumps = [&] { return std::count(f.log.begin(), f.log.end(), "other GameController"); };
    EXPECT_EQ(jumps(), 0);
    EXPECT_TRUE(f.ui.PrimaryDown()) << "the screen was still touched";

    f.log.clear();
    veil.blocksPointer = false;
    f.input.PointerDown(1, jump);
    // The jump button presses on down, so no release is needed before checking.
    f.rt.Frame(0.01f);
    EXPECT_EQ(jumps(), 1);

    // A backdrop drawn before the button (its parent, say) does not block it.
    f.log.clear();
    f.input.PointerUp(1, jump);
    // The overlay is switched off so that the popup's image is the one thing that could block the
    // click.
    overlay.SetActive(false);
    f.popup->Add<Image>();
    f.input.PointerDown(2, {640, 360});
    f.input.PointerUp(2, {640, 360});
    f.rt.Frame(0.01f);
    EXPECT_EQ(f.controller->Get<Target>()->presses, 1);
}

TEST(Button, TargetThatWasNeverActiveIsNotCalled) {
    UiFixture f;
    std::vector<std::string> lines;
    f.rt.Log().AddSink([&](std::string_view l) { lines.emplace_back(l); });
    f.S().BeginBuild("Test");
    Entity& sleeper = f.S().CreateEntity("Sleeper");
    // Deactivated before Target is added, so that component has not been active at any time.
    sleeper.SetActive(false);
    sleeper.Add<Target>();
    Entity& e = f.S().CreateEntity("WakeButton");
    auto& b = e.Add<Button>();
    b.target = &sleeper;
    b.operation = "Target.Hit";
    f.S().FinishBuild();
    EXPECT_NE(f.ui.Tap("WakeButton").find("never been active"), std::string::npos);
    // Press skips the check that Tap makes, so the refusal has to come when the queued press is
    // run.
    b.Press();  // pressed anyway, by a device action for instance
    f.rt.Frame(0.01f);
    EXPECT_EQ(sleeper.Get<Target>()->presses, 0);
    // The one line is from the queued press; Tap hands its reason to the caller without logging
    // it.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Target.Hit not called"), std::string::npos);
    sleeper.SetActive(true);
    EXPECT_EQ(f.ui.Tap("WakeButton"), "");
    f.rt.Frame(0.01f);
    // Exactly one: the press refused earlier was dropped, not kept until the target woke up.
    EXPECT_EQ(sleeper.Get<Target>()->presses, 1);
}

TEST(Button, PressOfARemovedTargetOrButtonDoesNothing) {
    {
        ButtonScene f;
        ASSERT_EQ(f.ui.Tap("ReviveButton"), "");
        // Removed between the tap and the frame, while the press is still queued with this entity
        // as its target.
        f.S().Remove(*f.controller);
        f.rt.Frame(0.01f);  // no call into the removed component
        // Even "update" is missing, because the component that writes the log went away with the
        // controller.
        EXPECT_TRUE(f.log.empty());
        EXPECT_NE(f.ui.Tap("ReviveButton").find("calls nothing"), std::string::npos);
    }
    {
        ButtonScene f;
        ASSERT_EQ(f.ui.Tap("JumpButton"), "");
        f.S().Remove(f.jump->GetEntity());
        f.rt.Frame(0.01f);
        // The controller is still there and updates, but the press queued by the removed button is
        // dropped.
        EXPECT_EQ(f.log, std::vector<std::string>{"update"});
    }
}

TEST(Button, SteeringKeysAreThePrimaryPointerAndPressNothing) {
    ButtonScene f;
    DeviceControls dev;
    dev.SetKey(Key::D, true);
    dev.Apply(f.input);
    f.rt.Frame(0.01f);
    EXPECT_TRUE(f.ui.PrimaryDown()) << "steering starts: the thumb is on the stick";
    f.input.PointerDown(1, f.ui.RectOf(f.revive->GetEntity()).Center());  // a second finger
    f.input.PointerUp(1, f.ui.RectOf(f.revive->GetEntity()).Center());
    f.rt.Frame(0.01f);
    EXPECT_FALSE(f.ui.PrimaryUp()) << "the finger's up is not the primary's";
    EXPECT_EQ(f.controller->Get<Target>()->presses, 1) << "the finger clicks; the keys do not";
    dev.SetKey(Key::D, false);
    // Setting a key changes only the controls; Apply passes the new state on to the input, so it
    // has to come before the frame.
    dev.Apply(f.input);
    f.rt.Frame(0.01f);
    // The release and the end of holding show in the same frame.
    EXPECT_TRUE(f.ui.PrimaryUp());
    EXPECT_FALSE(f.ui.PrimaryHeld());
    EXPECT_EQ(f.controller->Get<Target>()->presses, 1);
}

TEST(Button, PauseButtonAsksTheFrontendForAPauseOnce) {
    UiFixture f;
    f.S().BeginBuild("Level-1");
    Entity& e = f.Widget("PauseButton", "TopRight", {-20, 20}, {80, 80});
    e.Add<PauseRequest>();
    Button& b = e.Add<Button>();
    // With no target set, PauseRequest is found on the button's own entity, where it was added
    // above.
    b.operation = "PauseRequest.Pause";
    f.S().FinishBuild();
    EXPECT_TRUE(b.IsBound());
    f.rt.Frame(0.01f);
    // A frame without a click must leave no request, so the one taken below can only come from the
    // press.
    EXPECT_FALSE(f.ui.TakePauseRequest());
    const glm::vec2 at = f.ui.RectOf(e).Center();
    f.input.PointerDown(1, at);
    f.input.PointerUp(1, at);
    f.rt.Frame(0.01f);
    EXPECT_TRUE(f.ui.TakePauseRequest());
    EXPECT_FALSE(f.ui.TakePauseRequest()) << "taken once";
}
