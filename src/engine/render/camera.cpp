/*
 * Lists the camera's settings for the schema by name and keeps the camera in the runtime's
 * RenderList from OnEnable to OnDisable; both do nothing when the runtime has no RenderList.
 */
#include "engine/render/camera.h"

#include "engine/render/render_list.h"
#include "engine/scene/runtime.h"

namespace engine {

void Camera::Describe(Schema<Camera>& s) {
    s.Field("fieldOfView", &Camera::fieldOfView);
    s.Field("nearClip", &Camera::nearClip);
    s.Field("farClip", &Camera::farClip);
    s.Field("clearColor", &Camera::clearColor);
    s.Field("skyColor", &Camera::skyColor);
    s.Field("fogStart", &Camera::fogStart);
    s.Field("fogEnd", &Camera::fogEnd);
    s.Field("seeThroughTag", &Camera::seeThroughTag);
}

void Camera::OnEnable() {
    if (auto* list = GetRuntime().Find<RenderList>()) list->Join(*this);
}

void Camera::OnDisable() {
    if (auto* list = GetRuntime().Find<RenderList>()) list->Leave(*this);
}

}  // namespace engine
