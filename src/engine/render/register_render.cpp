/*
 * Registers the render components and checks a scene's meshes and camera. The check walks the
 * entities once, appending a message for each bad mesh name, and judges the camera after the walk
 * because that needs the whole scene.
 */
#include "engine/render/render.h"

#include "engine/scene/scene.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<MeshRenderer>();
    registry.Register<MeshTint>();
    registry.Register<Camera>();
    registry.Register<DirectionalLight>();
    registry.Register<ParticleBurst>();
}

void CheckRenderScene(const Scene& scene, std::vector<std::string>& problems) {
    bool anyMesh = false, mainCamera = false;
    scene.ForEachEntity([&](const Entity& e) {
        if (e.Name() == Camera::kMainCameraName && e.Get<Camera>()) mainCamera = true;
        for (const auto& c : e.Components()) {
            if (const auto* b = dynamic_cast<const ParticleBurst*>(c.get()); b && !IsPrimitive(b->mesh))
                problems.push_back(e.UniqueName() + ": ParticleBurst.mesh \"" + b->mesh + "\" is not a primitive");
            const auto* r = dynamic_cast<const MeshRenderer*>(c.get());
            if (!r) continue;
            // Set before the name is checked, so a renderer with an unknown mesh still calls for a
            // camera.
            anyMesh = true;
            if (!IsPrimitive(r->mesh)) {
                std::string names;
                for (std::string_view n : PrimitiveNames()) names += (names.empty() ? "" : ", ") + std::string(n);
                problems.push_back(e.UniqueName() + ": MeshRenderer.mesh \"" + r->mesh + "\" is not one of " + names);
            }
        }
    });
    // Bursts do not set anyMesh, so a scene with bursts alone passes without a camera.
    if (anyMesh && !mainCamera)
        problems.push_back("the scene has meshes but no entity named \"MainCamera\" with a Camera to show them");
}

}  // namespace engine
