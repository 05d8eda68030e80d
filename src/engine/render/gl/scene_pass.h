// ScenePass: draws the 3D scene - a sky gradient with a soft sun glow, every
// MeshRenderer of the render list from the main camera with one directional
// light, hemispheric ambient, a faint rim and distance fog, the pieces of
// particle bursts, then see-through meshes back to front. With shadows on,
// the sun's shadow map (shadow_map.h) darkens what lies in the shade of any
// mesh; with them off, meshes that ask for it get a round blob on the ground
// below. Meshes marked `horizon` (the sea) reach out to the horizon; they are
// drawn opaque over the haze, before the sky, which is drawn last of the
// opaque things, only where nothing covers it.
// Everything is drawn as instances, one draw call per kind of mesh (opaque
// ones in two groups: those the shadow map can shade, and the rest, drawn
// by the shader build that does not look it up).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gpu_mesh.h"
#include "engine/render/gl/shadow_map.h"
#include "engine/render/pose.h"
#include "engine/render/shadow_view.h"
#include "engine/render/view.h"

namespace engine {

class RenderList;

class ScenePass {
public:
    // How far from the camera shadows reach (they fade out before it), and
    // how far towards the sun a caster outside the view may stand.
    static constexpr float kShadowDistance = 32.0f;
    static constexpr float kShadowCasterReach = 40.0f;

    ScenePass() = default;
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    bool Init(std::string& error);
    // Draws the list into `framebuffer` (bound), a picture of `size` pixels
    // whose bottom-left corner is at `origin`; `alpha` is the runtime's
    // StepAlpha. With `shadows` the sun's map is `shadowMapSize` texels a side.
    void Draw(RenderList& list, float alpha, glm::ivec2 size, glm::ivec2 origin, bool shadows, int shadowMapSize,
              GLuint framebuffer);
    // Meshes drawn in the last Draw (those inside the view).
    size_t DrawnMeshes() const { return drawn_; }
    // GL draw calls of the last Draw (shadow map, sky, meshes, pieces, blobs).
    size_t DrawCalls() const { return drawCalls_; }
    // What the pass holds in GL: the shadow map, one mesh of each primitive
    // (shared by every instance) and the frame's instance buffer.
    const ShadowMap& Shadows() const { return shadowMap_; }
    size_t MeshCount() const { return primitives_.size(); }
    size_t MeshBytes() const {
        size_t bytes = 0;
        for (const Primitive& p : primitives_) bytes += p.mesh ? p.mesh->Bytes() : 0;
        return bytes;
    }
    size_t InstanceBytes() const { return instanceCapacity_ * sizeof(MeshInstance); }

private:
    struct Primitive {
        std::unique_ptr<GpuMesh> mesh;
        glm::vec3 boundsMin{-0.5f}, boundsMax{0.5f};
        bool closed = true;
    };
    struct Item {
        size_t entry;
        glm::mat4 model;
        int primitive;
        glm::vec3 boxMin, boxMax;  // world bounds
        float depth;
        float opacity;  // the render list's drawn opacity
        bool visible;
        bool caster;
        bool water;  // a bounded water surface (not the horizon's)
        bool overlay;  // drawn over the scene (MeshRenderer::overlay)
    };
    // Instances of one primitive, as a run of the frame's instance buffer.
    struct Run {
        int primitive;
        size_t first, count;
    };
    struct MeshUniforms {
        GLint viewProj, shadowViewProj, toLight, lightColor, ambient, skyLight, groundLight, horizon, eye, fog,
            shadowMap, shadowTexel, shadowFade, normalOffset, time;
    };
    // The lit mesh shader in one of its builds: land or water, with the
    // shadow map's lookups or without them. Each build holds only the work
    // its surfaces need (a software renderer runs both sides of a branch).
    struct MeshProgram {
        GlProgram program;
        MeshUniforms at{};
        uint64_t setFor = 0;  // the frame whose uniforms it holds
    };
    // What every build of the mesh shader is given for a frame.
    struct MeshFrame {
        glm::mat4 viewProj, shadowViewProj;
        glm::vec3 toLight, lightColor, skyLight, groundLight, horizon, eye;
        glm::vec2 fog, shadowFade;
        float ambient, shadowTexel, normalOffset, time;
    };
    struct SkyUniforms {
        GLint forward, right, up, sky, horizon, toLight, lightColor;
    };
    struct Pending {
        int primitive;
        MeshInstance instance;
    };
    int PrimitiveIndex(const std::string& name) const;
    void CollectPieces(RenderList& list, const Frustum& frustum);
    void CollectBlobs(RenderList& list);
    // Moves pending_ into the instance records, grouped by primitive (one
    // run each), and clears it.
    void AppendRuns(std::vector<Run>& runs);
    void Upload();
    void DrawRuns(const std::vector<Run>& runs);
    // Binds the mesh shader's build for water or land, with the shadow map
    // or without, its uniforms set for this frame.
    void UseMesh(bool water, bool shadowMap);

    MeshProgram meshPrograms_[4];  // land, land shadowed, water, water shadowed
    MeshFrame meshFrame_{};
    uint64_t frameNumber_ = 0;
    GlProgram skyProgram_, blobProgram_;
    GLint blobViewProj_ = -1;
    SkyUniforms sky_{};
    ShadowMap shadowMap_;
    std::vector<Primitive> primitives_;
    int plane_ = 0;
    GLuint emptyVao_ = 0;
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    // This frame's records, reused from frame to frame.
    std::vector<Item> items_;
    std::vector<Pending> pieces_, pending_;
    std::vector<size_t> runCounts_;
    std::vector<size_t> transparent_, opaque_, unshaded_, horizon_, water_, overlay_;
    std::vector<MeshInstance> instances_;
    std::vector<ShadowView::Box> receivers_;
    float shadowSide_ = 0.0f;  // the last frame's sun box
    std::vector<Run> casterRuns_, opaqueRuns_, unshadedRuns_, blobRuns_, horizonRuns_, waterRuns_, transparentRuns_, overlayRuns_;
    size_t drawn_ = 0;
    size_t drawCalls_ = 0;
};

}  // namespace engine
