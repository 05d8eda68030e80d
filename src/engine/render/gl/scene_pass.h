// ScenePass: draws the 3D scene - a sky gradient with a soft sun glow, every
// MeshRenderer of the render list from the main camera with one directional
// light, hemispheric ambient, a faint rim and distance fog, the pieces of
// particle bursts, round blob shadows under meshes that ask for them, then
// see-through meshes back to front.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gpu_mesh.h"
#include "engine/render/pose.h"
#include "engine/render/view.h"

namespace engine {

class Camera;
class RenderList;

class ScenePass {
public:
    ScenePass() = default;
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    bool Init(std::string& error);
    // Draws the list into the bound framebuffer of `size` pixels; `alpha`
    // is the runtime's StepAlpha.
    // `origin`: the bottom-left corner of the picture in the framebuffer.
    void Draw(RenderList& list, float alpha, glm::ivec2 size, glm::ivec2 origin = glm::ivec2(0));
    // Meshes drawn in the last Draw (those inside the view).
    size_t DrawnMeshes() const { return drawn_; }
    // GL draw calls of the last Draw (sky, meshes, pieces, shadows).
    size_t DrawCalls() const { return drawCalls_; }

private:
    struct Primitive {
        std::unique_ptr<GpuMesh> mesh;
        glm::vec3 boundsMin{-0.5f}, boundsMax{0.5f};
    };
    struct Item {
        size_t entry;
        Pose pose;
        int primitive;
        glm::vec3 boxMin, boxMax;  // world bounds
        float depth;
        float opacity;  // the render list's drawn opacity
        bool visible;
    };
    struct MeshUniforms {
        GLint model, normalMatrix, color, emission;
    };
    int PrimitiveIndex(const std::string& name) const;
    void DrawBursts(RenderList& list, const Frustum& frustum, const MeshUniforms& uniforms);
    void DrawShadows(RenderList& list, const glm::mat4& viewProj);

    GlProgram meshProgram_, skyProgram_, shadowProgram_;
    std::vector<Primitive> primitives_;
    GLuint emptyVao_ = 0;
    std::vector<Item> items_;
    std::vector<size_t> transparent_;
    size_t drawn_ = 0;
    size_t drawCalls_ = 0;
};

}  // namespace engine
