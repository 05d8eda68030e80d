/*
 * Turns a camera pose into view and projection matrices, and a combined matrix into six clip
 * planes for culling boxes. Lens values are clamped before they reach the projection.
 */
#include "engine/render/view.h"

#include <algorithm>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

ViewSetup ViewSetup::From(const Pose& camera, float fieldOfViewDegrees, float nearClip, float farClip, float aspect) {
    ViewSetup v;
    v.eye = camera.position;
    // Near 0 and far 0 become 0.001 and 0.011, so near stays above zero and far stays beyond it.
    v.nearClip = std::max(nearClip, 0.001f);
    v.farClip = std::max(farClip, v.nearClip + 0.01f);
    glm::mat4 cameraToWorld = glm::mat4_cast(camera.rotation);
    cameraToWorld[3] = glm::vec4(camera.position, 1.0f);
    v.view = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::affineInverse(cameraToWorld);
    float fov = std::clamp(fieldOfViewDegrees, 1.0f, 170.0f);
    v.projection = glm::perspective(glm::radians(fov), std::max(aspect, 0.01f), v.nearClip, v.farClip);
    return v;
}

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the matrix (glm stores columns).
    glm::vec4 r[4];
    for (int i = 0; i < 4; ++i) r[i] = glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
    // The planes stay unnormalised because Outside reads only the sign of the distance.
    planes_ = {r[3] + r[0], r[3] - r[0], r[3] + r[1], r[3] - r[1], r[3] + r[2], r[3] - r[2]};
}

bool Frustum::Outside(const glm::vec3& lo, const glm::vec3& hi) const {
    for (const glm::vec4& p : planes_) {
        // The box corner furthest along the plane's normal.
        glm::vec3 far(p.x >= 0.0f ? hi.x : lo.x, p.y >= 0.0f ? hi.y : lo.y, p.z >= 0.0f ? hi.z : lo.z);
        if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0.0f) return true;
    }
    // A box beyond a frustum corner can pass all six tests, so false means possibly visible.
    return false;
}

}  // namespace engine
