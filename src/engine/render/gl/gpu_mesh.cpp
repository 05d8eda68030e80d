/*
 * Uploads a mesh once into static buffers and draws it many times from a shared instance buffer.
 * The constructor stores the mesh's own attributes in the vertex array and switches on the
 * per-instance ones without giving them a source. DrawInstances points those at the wanted records
 * before each draw, so the vertex array must not be drawn by other means.
 */
#include "engine/render/gl/gpu_mesh.h"

#include <cstddef>

namespace engine {
namespace {

// A matrix attribute takes one location per column, hence the steps of 4 and 3.
constexpr GLuint kModel = 2, kNormalMatrix = 6, kColor = 9, kEmission = 10;

const void* At(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

GpuMesh::GpuMesh(const MeshData& data)
    : count_(static_cast<GLsizei>(data.indices.size())),
      bytes_(data.vertices.size() * sizeof(MeshVertex) + data.indices.size() * sizeof(uint32_t)) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The vertex array remembers this binding, so it must be made while vao_ is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), At(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), At(offsetof(MeshVertex, normal)));
    for (GLuint a = kModel; a <= kEmission; ++a) {
        glEnableVertexAttribArray(a);
        // Advances once per instance instead of once per vertex.
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::DrawInstances(GLuint instances, size_t first, size_t count) const {
    if (count == 0) return;
    glBindVertexArray(vao_);
    // Each pointer call below captures the buffer bound at that moment, so this comes first.
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    // No base instance in GL ES 3.0: the records are found by offset.
    const size_t base = first * sizeof(MeshInstance);
    const GLsizei stride = sizeof(MeshInstance);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                              At(base + offsetof(MeshInstance, model) + c * sizeof(glm::vec4)));
    // With first = 10, base is 1200 bytes; column 1 of this matrix lies at 1200 + 64 + 12 = 1276.
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(kNormalMatrix + c, 3, GL_FLOAT, GL_FALSE, stride,
                              At(base + offsetof(MeshInstance, normalMatrix) + c * sizeof(glm::vec3)));
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, At(base + offsetof(MeshInstance, color)));
    glVertexAttribPointer(kEmission, 1, GL_FLOAT, GL_FALSE, stride, At(base + offsetof(MeshInstance, emission)));
    glDrawElementsInstanced(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
}

}  // namespace engine
