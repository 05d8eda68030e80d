// The low-poly primitive meshes MeshRenderer draws, generated in code.
// Round shapes (sphere, capsule, torus, dome, the sides of cylinders and
// cones) are smooth-shaded; boxes, wedges, pyramids, octahedra and every cap
// are flat-shaded. Sizes: every primitive fits the unit cube centred on the
// origin, except the capsule (radius 0.5, height 2, as the capsule collider)
// and the dome (radius 0.5, resting on y = 0). Front faces wind so that
// cross(b - a, c - a) points out of the shape.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles
    // Whether the surface encloses a volume (everything except "plane").
    bool closed = true;
    size_t TriangleCount() const { return indices.size() / 3; }
};

// "box", "sphere", "capsule", "cylinder", "cone", "wedge", "torus", "plane",
// "pyramid", "octahedron", "dome".
std::span<const std::string_view> PrimitiveNames();
bool IsPrimitive(std::string_view name);
// The mesh of a primitive; nothing for an unknown name.
std::optional<MeshData> BuildPrimitive(std::string_view name);

}  // namespace engine
