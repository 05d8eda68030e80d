/*
 * Lists the light's settings for the schema by name and enters the light in the runtime's
 * RenderList while it is enabled, skipping this when the runtime has none.
 */
#include "engine/render/directional_light.h"

#include "engine/render/render_list.h"
#include "engine/scene/runtime.h"

namespace engine {

void DirectionalLight::Describe(Schema<DirectionalLight>& s) {
    s.Field("color", &DirectionalLight::color);
    s.Field("intensity", &DirectionalLight::intensity);
    s.Field("ambient", &DirectionalLight::ambient);
}

void DirectionalLight::OnEnable() {
    if (auto* list = GetRuntime().Find<RenderList>()) list->Join(*this);
}

void DirectionalLight::OnDisable() {
    if (auto* list = GetRuntime().Find<RenderList>()) list->Leave(*this);
}

}  // namespace engine
