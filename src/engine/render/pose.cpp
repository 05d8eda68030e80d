/*
 * Captures an entity's world transform, builds its matrix and blends two such poses.
 */
#include "engine/render/pose.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/entity.h"

namespace engine {

Pose Pose::Of(const Entity& e) { return Pose{e.Position(), e.Rotation(), e.LossyScale()}; }

glm::mat4 Pose::Matrix() const {
    glm::mat4 m = glm::mat4_cast(rotation);
    // Scaling the rotation's columns equals multiplying by a scale matrix on the right, so scale
    // acts along the body's own axes.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

Pose InterpolatePose(const Pose& from, const Pose& to, float alpha) {
    // An alpha of 1.2 counts as 1, so a pose never runs past `to`.
    float t = std::clamp(alpha, 0.0f, 1.0f);
    Pose p;
    p.position = from.position + (to.position - from.position) * t;
    p.scale = from.scale + (to.scale - from.scale) * t;
    // glm::slerp takes the shorter arc; normalise against drift.
    p.rotation = glm::normalize(glm::slerp(from.rotation, to.rotation, t));
    return p;
}

}  // namespace engine
