// ShadowMap: the depth of the scene as the sun sees it (a depth texture in
// its own framebuffer), drawn before the picture each frame. The scene pass
// samples it with hardware comparison and bilinear filtering (a soft 2x2
// per tap), so every mesh throws its real outline onto whatever lies below.
#pragma once
#include <string>

#include "engine/render/gl/gl_api.h"
#include <glm/mat4x4.hpp>

#include "engine/render/gl/gl_program.h"

namespace engine {

class GpuMesh;

class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Compiles the depth program; the texture is made by Begin.
    bool Init(std::string& error);
    // Binds the map's framebuffer (made or remade at `size` texels square),
    // clears it and sets the light's view for the draws that follow.
    void Begin(int size, const glm::mat4& lightViewProjection);
    // Draws instances of `mesh` into the map (between Begin and End). Of a
    // closed mesh only the faces turned from the sun are drawn: half the
    // work, and a lit face is never compared with itself.
    void Draw(const GpuMesh& mesh, bool closed, GLuint instances, size_t first, size_t count) const;
    // Binds `framebuffer` again for the picture.
    void End(GLuint framebuffer) const;
    // Frees the map's texture (a frame drawn without it: a menu with no
    // meshes, blob shadows); the next Begin makes it again.
    void Release();
    GLuint Texture() const { return texture_; }
    int Size() const { return size_; }
    // GL memory of the map (16-bit depth texels); 0 before the first Begin.
    size_t Bytes() const { return texture_ ? static_cast<size_t>(size_) * static_cast<size_t>(size_) * 2 : 0; }

private:
    GlProgram program_;
    GLint lightViewProj_ = -1;
    GLuint texture_ = 0, framebuffer_ = 0;
    int size_ = 0;
};

}  // namespace engine
