#include "engine/render/render.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<Camera>("Camera");
    registry.Register<DirectionalLight>("DirectionalLight");
}

}  // namespace engine
