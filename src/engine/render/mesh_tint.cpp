/*
 * Walks an entity's tree once, at creation, and overwrites the colour of each mesh renderer it
 * meets.
 */
#include "engine/render/mesh_tint.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/entity.h"

namespace engine {

namespace {

void Paint(Entity& e, const glm::vec4& tint) {
    // The colour is replaced, not multiplied, and alpha goes with it: a tint with alpha 0.5 makes
    // the parts see-through.
    for (const auto& c : e.Components())
        if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) r->color = tint;
    for (Entity* child : e.Children()) Paint(*child, tint);
}

}  // namespace

void MeshTint::OnCreate() { Paint(GetEntity(), tint); }

}  // namespace engine
