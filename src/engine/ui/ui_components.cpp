/*
 * Registers the overlay's component types with a registry and checks a scene by binding its
 * buttons and reporting the ones that fail.
 */
#include "engine/scene/entity.h"
#include "engine/scene/scene.h"
#include "engine/scene/schema.h"
#include "engine/ui/ui.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<RectTransform>();
    registry.Register<Label>();
    registry.Register<Image>();
    registry.Register<Bar>();
    registry.Register<Button>();
    registry.Register<Joystick>();
    registry.Register<PauseRequest>();
    registry.Register<Countdown>();
}

void CheckUiScene(const Scene& scene, std::vector<std::string>& problems) {
    for (Button* b : scene.ComponentsOf<Button>()) {
        // An empty string from Bind() means success; other text is appended, so earlier findings
        // in problems stay.
        const std::string error = b->Bind();
        if (!error.empty()) problems.push_back("entity \"" + b->GetEntity().UniqueName() + "\": Button: " + error);
    }
}

}  // namespace engine
