// The devices' side of play: mouse, touch and keys turned into the game's
// pointer events and controls.
#include <SDL.h>

#include <vector>

#include <gtest/gtest.h>

#include "app/window/sdl_input.h"
#include "engine/input/input.h"

namespace {

// Feeds hand-made SDL events straight to SdlInput, so neither a window nor SDL's event queue is
// involved. The helpers zero an event and fill just the fields the tests need. Mouse and finger
// events come out of InputState as pointer events, in the order they were handled; keys land in
// DeviceControls first, and Apply carries them on into InputState. Both tests end by checking that
// ReleaseAll leaves nothing held.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as window coordinates: on
// a 2560 x 1440 drawable, (0.5, 0.25) is pixel (1280, 360).
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    return e;
}

TEST(SdlInput, PointersLandInDrawablePixelsAndTouchCopiesAreSkipped) {
    engine::InputState input;
    engine::DeviceControls controls;
    app::SdlInput devices(input, controls);
    // A high-density screen: 2 drawable pixels per window coordinate.
    glm::vec2 drawable(2560, 1440), window(1280, 720);
    devices.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50), drawable, window);
    devices.Handle(Mouse(SDL_MOUSEMOTION, 110, 60), drawable, window);
    devices.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_TOUCH_MOUSEID), drawable, window);  // SDL's copy of a touch
    devices.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), drawable, window);
    devices.Handle(Mouse(SDL_MOUSEBUTTONUP, 120, 70), drawable, window);
    devices.Handle(Mouse(SDL_MOUSEMOTION, 130, 80), drawable, window);  // no button held: no pointer
    std::vector<engine::PointerEvent> events;
    input.TakePointerEvents(events);
    using Kind = engine::PointerEvent::Kind;
    // Six events go in and four come out: SDL's mouse copy of the touch and the move after the
    // button went up add nothing.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, Kind::Down);
    EXPECT_EQ(events[0].id, engine::InputState::kMouse);
    EXPECT_EQ(events[0].position, glm::vec2(200, 100));
    EXPECT_EQ(events[1].kind, Kind::Move);
    EXPECT_EQ(events[1].position, glm::vec2(220, 120));
    EXPECT_EQ(events[2].kind, Kind::Down);
    EXPECT_EQ(events[2].id, 7);
    EXPECT_EQ(events[2].position, glm::vec2(1280, 360));
    EXPECT_EQ(events[3].kind, Kind::Up);
    EXPECT_EQ(events[3].id, engine::InputState::kMouse);

    // A pause lifts the finger that is still down, once.
    devices.ReleaseAll();
    devices.ReleaseAll();
    // The vector still holds the four events from before, so a size of 1 also shows that taking
    // replaces its contents. The mouse needs no lift, as its own Up has already come through.
    input.TakePointerEvents(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Up);
    EXPECT_EQ(events[0].id, 7);
}

TEST(SdlInput, KeysSteerAndJumpAndAPauseReleasesThem) {
    engine::InputState input;
    engine::DeviceControls controls;
    app::SdlInput devices(input, controls);
    glm::vec2 size(1280, 720);
    devices.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W), size, size);
    devices.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RIGHT), size, size);
    devices.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE), size, size);
    devices.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_E), size, size);
    glm::vec2 steer = controls.Steer();
    // W pushes y and the right arrow x. A limit of 0.5 leaves room for a diagonal scaled to length
    // 1, about 0.71 on each axis.
    EXPECT_GT(steer.x, 0.5f);
    EXPECT_GT(steer.y, 0.5f);
    EXPECT_GT(controls.Second().x, 0.5f);
    controls.Apply(input);
    std::vector<std::string> actions;
    input.TakeActions(actions);
    EXPECT_EQ(actions, std::vector<std::string>{"Jump"});
    EXPECT_GT(input.Stick(engine::StickControl::Steer).y, 0.5f);

    devices.ReleaseAll();
    EXPECT_EQ(controls.Steer(), glm::vec2(0.0f));
    EXPECT_EQ(controls.Second(), glm::vec2(0.0f));
    controls.Apply(input);
    EXPECT_EQ(input.Stick(engine::StickControl::Steer), glm::vec2(0.0f)) << "the hero must not run on after a pause";
}

}  // namespace
