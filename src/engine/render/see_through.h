// See-through scenery: meshes standing between the main camera and the
// entity it keeps in sight (the camera's `seeThroughTag`, the hero) fade to
// kOpacity while they are in the way and come back once they are not, so a
// palm or a wall never hides the hero. Only the picture changes: nothing the
// game reads (colours, bodies) is touched.
#pragma once
#include <string_view>

#include <glm/vec3.hpp>

namespace engine {

namespace see_through {
// How see-through a mesh in the way becomes, and how fast it fades (share
// of full opacity per second) out and back in.
inline constexpr float kOpacity = 0.28f;
inline constexpr float kFadeOutPerSecond = 4.0f;
inline constexpr float kFadeInPerSecond = 2.5f;
}  // namespace see_through

// Whether the segment from `a` to `b` passes through the box lo..hi.
bool SegmentHitsBox(glm::vec3 a, glm::vec3 b, glm::vec3 lo, glm::vec3 hi);
// The bounds of a primitive mesh in its own space (unknown names: the box's).
void PrimitiveBounds(std::string_view mesh, glm::vec3& lo, glm::vec3& hi);

class MeshRenderer;
struct Pose;
// The world box lo..hi around `renderer`'s mesh drawn at `pose`.
void MeshWorldBox(const MeshRenderer& renderer, const Pose& pose, glm::vec3& lo, glm::vec3& hi);

}  // namespace engine
