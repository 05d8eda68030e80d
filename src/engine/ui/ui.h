// UI: the screen overlay of the game. Widgets are components on plain
// entities: a RectTransform places the entity's rectangle against the screen
// (or the nearest parent that has one), and Label, Image, Bar, Button and
// Joystick give it a face and a behaviour. Panels are plain entities: hiding
// one hides its children with it. The Ui service knows the screen size, the
// visible buttons and joysticks and the primary pointer; in the input stage it
// routes this frame's pointer events and held sticks from InputState to the
// widgets, and in the button stage it runs the presses of the frame.
#pragma once
#include <string>
#include <vector>

#include "engine/ui/bar.h"
#include "engine/ui/button.h"
#include "engine/ui/countdown.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/label.h"
#include "engine/ui/pause_request.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"

namespace engine {

class ComponentRegistry;
class Scene;
// Registers RectTransform, Label, Image, Bar, Button, Joystick, PauseRequest and
// Countdown.
void RegisterUiComponents(ComponentRegistry& registry);

// The scene validator's check of the UI: every button binds to an existing
// operation of a component on its target (label alignments and fill methods
// are checked by their schemas; anchors and joystick kinds and controls are
// enum fields, checked when the file is read). Adds one line per problem.
void CheckUiScene(const Scene& scene, std::vector<std::string>& problems);

}  // namespace engine
