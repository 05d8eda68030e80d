// View: the camera's view of one frame, from the left-handed world (+x
// right, +y up, +z forward) to GL clip space, and the frustum that tells
// which bounding boxes can be seen. GL's view space looks down -z, so the
// view mirrors z; front faces therefore wind clockwise on screen.
#pragma once
#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/pose.h"

namespace engine {

struct ViewSetup {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 eye{0.0f};
    float nearClip = 0.1f, farClip = 400.0f;

    // `camera` is the camera entity's world pose (scale ignored); the field
    // of view is vertical, in degrees; aspect is width / height.
    static ViewSetup From(const Pose& camera, float fieldOfViewDegrees, float nearClip, float farClip, float aspect);
    glm::mat4 ViewProjection() const { return projection * view; }
};

class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);
    // True when the box lies wholly outside one of the six planes.
    bool Outside(const glm::vec3& boxMin, const glm::vec3& boxMax) const;

private:
    std::array<glm::vec4, 6> planes_;
};

}  // namespace engine
