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
    scene.ForEachEntity([&](Entity& e) {
        const std::string who = "entity \"" + e.UniqueName() + "\": ";
        if (auto* b = e.Get<Button>()) {
            const std::string error = b->Bind();
            if (!error.empty()) problems.push_back(who + "Button: " + error);
        }
        if (auto* l = e.Get<Label>();
            l && l->alignment != "Left" && l->alignment != "Center" && l->alignment != "Right")
            problems.push_back(who + "Label: alignment \"" + l->alignment + "\" is not Left, Center or Right");
        if (auto* i = e.Get<Image>();
            i && i->fillMethod != "Horizontal" && i->fillMethod != "Vertical" && i->fillMethod != "Radial")
            problems.push_back(who + "Image: fill method \"" + i->fillMethod + "\" is not Horizontal, Vertical or Radial");
    });
}

}  // namespace engine
