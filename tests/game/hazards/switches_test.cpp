// Door switches, crates, spinners, wheels and trap sounds.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "support/game_world.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/platform/game_math.h"
#include "game/hazards/crate_script.h"
#include "game/hazards/door_button.h"
#include "game/hazards/rotator.h"
#include "game/hazards/trap_audio.h"
#include "game/hazards/wheel_controller.h"

using namespace engine;
using test_support::GameWorld;

namespace {

// Each test wires a small world by hand, starts it, runs it at 60 frames a second, and checks
// either the times of recorded events or the final transforms. Components must be added and linked
// before Start; after that, trigger messages, a direct call or plain frames drive them. The entity
// names matter, because the event log is searched by them: the helper here gives each sound an
// entity of its own so that its plays can be told apart. Worlds are never shared, and the spinner
// table builds a new one for each row.
AudioSource& Sound(GameWorld& w, const char* name, const char* clip) {
    auto& s = w.Make(name).Add<AudioSource>();
    s.clip.path = clip;
    return s;
}

TEST(DoorButton, OneTouchOpensTheDoorOnItsTimetable) {
    GameWorld w;
    Entity& button = w.Make("Switch");
    auto& press = button.Add<Animator>();
    press.controller.path = "door_switch.json";
    Entity& door = w.Make("Door", {0, 0, 4});
    auto& slide = door.Add<Animator>();
    slide.controller.path = "door.json";
    auto& d = button.Add<game::DoorButton>();
    d.buttonAnimator = &press;
    d.doorAnimator = &slide;
    d.buttonHitAudio = &Sound(w, "Click", "button_click.wav");
    d.doorSlideAudio = &Sound(w, "Slide", "door_slide.wav");
    d.doorObject = door.Ref();
    Entity& hero = w.Make("Player", {}, "Player");
    Entity& crab = w.Make("Crab");
    w.Start();

    button.SendTriggerEnter(crab);  // only the hero presses it
    w.Frames(1);
    const double pressed = w.Now();
    button.SendTriggerEnter(hero);
    // The second touch falls between the press and the slide at 0.5 s. If it restarted the
    // timetable, the slide would come at 0.8 s or be heard twice.
    w.RunTo(pressed + 0.3);
    button.SendTriggerEnter(hero);  // a second touch does nothing
    w.RunTo(pressed + 3.0);

    // Demands exactly one event, so a repeat fails as surely as a late one. The margin is one
    // frame, since events can only land on frame times, plus a little for rounding.
    auto near = [](std::vector<double> times, double at) {
        return times.size() == 1 && std::abs(times[0] - at) < 1.0 / 60 + 1e-6;
    };
    EXPECT_TRUE(near(w.Times("anim", "Switch", "trigger hitButton"), pressed));
    EXPECT_TRUE(near(w.Times("sound", "Click", "play"), pressed));
    EXPECT_TRUE(near(w.Times("sound", "Slide", "play"), pressed + 0.5)) << "the slide is heard at 0.5 s, once";
    EXPECT_TRUE(near(w.Times("anim", "Door", "trigger doorDown"), pressed + 0.5));
    EXPECT_TRUE(near(w.Times("active", "Door", "hidden"), pressed + 1.5)) << "the door is gone at 1.5 s";
    EXPECT_FALSE(door.ActiveSelf());
    EXPECT_TRUE(d.hasHit);
}

// The animators and sounds stay unset here, so the switch must also cope without them. The door
// goes after the press but before its hiding at 1.5 s, and 120 frames (2 s) run past that moment.
TEST(DoorButton, ADoorRemovedByOtherMeansStillLetsTheSwitchFinish) {
    GameWorld w;
    Entity& button = w.Make("Switch");
    auto& d = button.Add<game::DoorButton>();
    Entity& door = w.Make("Door");
    d.doorObject = door.Ref();
    Entity& hero = w.Make("Player", {}, "Player");
    w.Start();
    button.SendTriggerEnter(hero);
    w.Scene().Remove(door);
    w.Frames(120);
    EXPECT_TRUE(d.hasHit);
}

TEST(CrateScript, TheCrystalStaysWhereItWasAndNoLongerRides) {
    GameWorld w;
    Entity& raft = w.Make("Raft", {3, 0, 0});
    Entity& crate = w.Make("Crate", {3, 0, 2}, "Crate");
    // Keeping the world position on attaching matters: the crystal must still be at (3, 0.5, 2)
    // for the last check to hold.
    crate.SetParent(&raft, true);
    Entity& jewel = w.Make("Crystal", {3, 0.5f, 2}, "Jewel");
    jewel.SetParent(&crate, true);
    auto& c = crate.Add<game::CrateScript>();
    c.jewelObject = jewel.Ref();
    w.Start();
    // The handle tests false once its entity is gone, so it is asserted before the plain reference
    // is used again.
    EntityRef jewelRef = jewel.Ref();
    c.ExplodeCrate();
    w.Frames(1);
    ASSERT_TRUE(jewelRef) << "the crystal survives the crate";
    EXPECT_EQ(jewel.Parent(), nullptr);
    // The raft moves 7 along x. A crystal still attached to it would be carried along to x = 10.
    raft.SetPosition({10, 0, 0});
    EXPECT_NEAR(glm::distance(jewel.Position(), glm::vec3(3, 0.5f, 2)), 0.0f, 1e-5f);
}

TEST(Spinners, TurnAboutTheirOwnAxesByFrameTime) {
    struct Case {
        const char* name;
        glm::vec3 tilt;  // the entity's own rotation before it turns
        float rotatorSpeed;
        glm::vec3 wheelDir;
        float wheelSpeed;
        bool wheelOn;
        glm::vec3 turn;  // expected turn in the entity's own frame, Euler degrees
    } cases[] = {
        {"rotator", {0, 0, 0}, 90, {}, 0, false, {0, 90, 0}},
        {"rotator backwards", {0, 0, 0}, -45, {}, 0, false, {0, -45, 0}},
        {"rotator about a tilted up", {30, 0, 20}, 90, {}, 0, false, {0, 90, 0}},
        {"wheel", {0, 0, 0}, 0, {0, 0, 30}, 2, true, {0, 0, 60}},
        {"wheel on its own x", {0, 45, 0}, 0, {20, 0, 0}, 1, true, {20, 0, 0}},
        {"wheel switched off", {0, 0, 0}, 0, {0, 0, 30}, 100, false, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        GameWorld w;
        Entity& e = w.Make("Spinner");
        e.SetLocalEulerAngles(c.tilt);
        // A zero speed or a zero direction in the row means the component is not added at all. The
        // switched-off wheel has a direction, so it does get its controller and only isRotating
        // holds it still.
        if (c.rotatorSpeed != 0.0f) e.Add<game::Rotator>().speed = c.rotatorSpeed;
        if (c.wheelDir != glm::vec3(0.0f)) {
            auto& wc = e.Add<game::WheelController>();
            wc.rotateDirection = c.wheelDir;
            wc.rotateSpeed = c.wheelSpeed;
            wc.isRotating = c.wheelOn;
        }
        w.Start();
        w.Frames(60);  // one second
        // Multiplying the turn on the right applies it in the entity's own frame; the other order
        // would turn about the world's axes, which the tilted rows tell apart. For the plain
        // wheel, 30 x 2 over one second gives 60 degrees about z.
        const glm::quat expected = EulerToQuat(c.tilt) * EulerToQuat(c.turn);
        // A quaternion and its negative are the same rotation, hence the absolute value. The limit
        // allows about 1.6 degrees of error.
        EXPECT_GT(std::abs(glm::dot(e.LocalRotation(), expected)), 1.0f - 1e-4f) << c.name;
    }
}

TEST(TrapAudio, TheSwingClipSoundsTheTrapTwiceAPass) {
    GameWorld w;
    Entity& trap = w.Make("Trap");
    auto& t = trap.Add<game::TrapAudio>();
    t.trapAudio = &Sound(w, "Blade", "trap_blade.wav");
    // Nothing in the test calls the trap script; the sounds come from playing this controller.
    // Four plays in 4 s, two to a pass, make a pass 2 s long.
    trap.Add<Animator>().controller.path = "trap.json";
    w.Start();
    w.RunTo(4.0);
    const auto plays = w.Times("sound", "Blade", "play");
    // Stops the test on a wrong count, since the loop below reads four entries.
    ASSERT_EQ(plays.size(), 4u);
    const double expected[] = {0.5, 1.5, 2.5, 3.5};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(plays[i], expected[i], 1.0 / 60 + 1e-6);
}

}  // namespace
