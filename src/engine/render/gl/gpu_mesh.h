// GpuMesh: a mesh's vertices and triangles in GL buffers, ready to draw.
#pragma once
#include <epoxy/gl.h>

#include "engine/render/primitive_mesh.h"

namespace engine {

class GpuMesh {
public:
    // Attribute 0 is the position, 1 the normal.
    explicit GpuMesh(const MeshData& data);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void Draw() const;

private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLsizei count_ = 0;
};

}  // namespace engine
