#include "engine/scene/schema.h"
#include "engine/ui/ui.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Label>("Label");
    registry.Register<Image>("Image");
    registry.Register<Bar>("Bar");
    registry.Register<Button>("Button");
    registry.Register<Joystick>("Joystick");
}

}  // namespace engine
