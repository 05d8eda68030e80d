/*
 * Holds no drawing code: it names the component's fields for the schema and enters or leaves the
 * runtime's RenderList as it is switched on and off.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/primitive_mesh.h"
#include "engine/render/render_list.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"

namespace engine {

void MeshRenderer::Describe(Schema<MeshRenderer>& s) {
    s.Field("mesh", &MeshRenderer::mesh);
    s.Field("color", &MeshRenderer::color);
    s.Field("emission", &MeshRenderer::emission);
    s.Field("shadow", &MeshRenderer::shadow);
    s.Field("horizon", &MeshRenderer::horizon);
    s.Field("water", &MeshRenderer::water);
    s.Field("overlay", &MeshRenderer::overlay);
}

void MeshRenderer::OnCreate() {
    // Only a warning; the name is left as it was given.
    if (!IsPrimitive(mesh))
        Log().Write("MeshRenderer on " + GetEntity().UniqueName() + ": unknown mesh \"" + mesh +
                    "\"; drawn as a box");
}

void MeshRenderer::OnEnable() {
    // A runtime without a render list is accepted, and the component then simply joins nothing.
    if (auto* list = GetRuntime().Find<RenderList>()) list->Join(*this);
}

void MeshRenderer::OnDisable() {
    if (auto* list = GetRuntime().Find<RenderList>()) list->Leave(*this);
}

// Removal leaves the list just as disabling does, so a removed renderer does not stay in it.
void MeshRenderer::OnRemove() { OnDisable(); }

}  // namespace engine
