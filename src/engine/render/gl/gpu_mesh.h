// GpuMesh: a mesh's vertices and triangles in GL buffers, drawn as many
// instances at once: each instance's placement, colour and glow come from a
// shared buffer of MeshInstance records, so a frame costs one draw call per
// kind of mesh, not one per object.
#pragma once
#include <cstddef>

#include "engine/render/gl/gl_api.h"
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/primitive_mesh.h"

namespace engine {

// One drawn copy of a mesh, as the vertex shaders read it (attributes 2 to 5
// the model matrix, 6 to 8 the normal matrix, 9 the colour, 10 the glow).
struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::mat3 normalMatrix{1.0f};
    glm::vec4 color{1.0f};
    float emission = 0.0f;
};
static_assert(sizeof(MeshInstance) == 30 * sizeof(float), "MeshInstance must be tightly packed floats");

class GpuMesh {
public:
    // Attribute 0 is the position, 1 the normal.
    explicit GpuMesh(const MeshData& data);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Draws `count` instances read from `instances` (a GL buffer of
    // MeshInstance) starting at record `first`.
    void DrawInstances(GLuint instances, size_t first, size_t count) const;
    // GL memory of the vertices and triangles.
    size_t Bytes() const { return bytes_; }

private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLsizei count_ = 0;
    size_t bytes_ = 0;
};

}  // namespace engine
