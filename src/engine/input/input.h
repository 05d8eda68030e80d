// Input: the device-neutral controls of the game. Whatever drives the game -
// touch, mouse, keyboard, gamepad or a headless script - writes into one
// InputState between frames: pointers (touches and the mouse), the steering
// stick, the second stick and named actions ("Jump"). The UI service reads it
// in the input stage of the frame and turns it into joystick axes, button
// presses and the primary pointer's down/up events. DeviceControls maps raw
// keys, gamepad sticks and buttons onto the same controls; it knows no SDL,
// the frontend translates its events into Key / PadAxis / PadButton.
#pragma once
#include "engine/input/device_controls.h"
#include "engine/input/input_state.h"
