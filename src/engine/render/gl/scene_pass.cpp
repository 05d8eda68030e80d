/*
 * Draws the 3D scene of a render list with instanced draws. Draw turns the list into items with a
 * model matrix, box, opacity and depth, sorts them into groups and fits the sun's box around what
 * is in view. Each group's instances are appended to one array and described by runs, and the
 * array is uploaded once before the GL drawing starts. The drawing order is shadow map, opaque,
 * blobs, horizon, sky, water, see-through, overlay; later steps rely on the depth left by earlier
 * ones. Init must succeed before Draw.
 */
#include "engine/render/gl/scene_pass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/gl/scene_shaders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/render_list.h"
#include "engine/render/shadow_view.h"
#include "engine/scene/entity.h"

namespace engine {
namespace {

// Unit 0 stays the active one outside the few lines that bind the map.
constexpr GLint kShadowUnit = 1;

glm::vec3 Rgb(const glm::vec4& c) { return glm::vec3(c); }

void SetMat4(GLint at, const glm::mat4& m) { glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(m)); }

void WorldBounds(const glm::mat4& model, glm::vec3 lo, glm::vec3 hi, glm::vec3& outMin, glm::vec3& outMax) {
    // The box of a transformed box: centre and half extents through |M|.
    glm::vec3 c = 0.5f * (lo + hi), e = 0.5f * (hi - lo);
    glm::vec3 wc = glm::vec3(model * glm::vec4(c, 1.0f));
    glm::vec3 we(0.0f);
    // The absolute columns add up how far each axis can reach: half extents of 0.5 turned 45
    // degrees about y become 0.35 + 0.35 = 0.71 in x and z.
    for (int col = 0; col < 3; ++col) we += glm::abs(glm::vec3(model[col])) * e[col];
    outMin = wc - we;
    outMax = wc + we;
}

MeshInstance Instance(const glm::mat4& model, glm::vec4 color, float emission) {
    MeshInstance i;
    i.model = model;
    // Keeps normals square to their surface under uneven scale: a scale of (2, 1, 1) gives (0.5,
    // 1, 1). The model matrix must be invertible, so no axis may be scaled to 0.
    i.normalMatrix = glm::inverseTranspose(glm::mat3(model));
    i.color = color;
    i.emission = emission;
    return i;
}

// Gives the entity itself when it has no parent. CollectBlobs compares roots to tell whether two
// meshes belong to one object.
const Entity* RootOf(const Entity& e) {
    const Entity* r = &e;
    while (r->Parent()) r = r->Parent();
    return r;
}

}  // namespace

ScenePass::~ScenePass() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

bool ScenePass::Init(std::string& error) {
    using namespace scene_shaders;
    // Bit 0 of the index is the shadow map and bit 1 the water, so 3 is water with shadows;
    // UseMesh computes the same index.
    for (int v = 0; v < 4; ++v) {
        const bool water = v >= 2, shadowMap = v % 2 == 1;
        std::string source = std::string(water ? "#define WATER\n" : "") + (shadowMap ? "#define SHADOW_MAP\n" : "");
        source += kMeshFragment;
        MeshProgram& p = meshPrograms_[v];
        if (!p.program.Build(kMeshVertex, source, error)) return false;
        const GlProgram& m = p.program;
        // Filled by position, so this order must match the fields of MeshUniforms. A uniform that
        // a build does not use gives -1, which the glUniform calls ignore.
        p.at = MeshUniforms{m.Uniform("uViewProj"),    m.Uniform("uShadowViewProj"), m.Uniform("uToLight"),
                            m.Uniform("uLightColor"),  m.Uniform("uAmbient"),        m.Uniform("uSkyLight"),
                            m.Uniform("uGroundLight"), m.Uniform("uHorizon"),        m.Uniform("uEye"),
                            m.Uniform("uFog"),         m.Uniform("uShadowMap"),      m.Uniform("uShadowTexel"),
                            m.Uniform("uShadowFade"),  m.Uniform("uNormalOffset"),   m.Uniform("uTime")};
        if (shadowMap) {
            // A sampler's unit is stored in the program, so setting it once is enough, but the
            // program must be in use for it.
            m.Use();
            glUniform1i(p.at.shadowMap, kShadowUnit);
        }
    }
    if (!skyProgram_.Build(kSkyVertex, kSkyFragment, error)) return false;
    if (!blobProgram_.Build(kMeshVertex, kBlobFragment, error)) return false;
    if (!shadowMap_.Init(error)) return false;
    const GlProgram& s = skyProgram_;
    sky_ = SkyUniforms{s.Uniform("uForward"), s.Uniform("uRight"),    s.Uniform("uUp"),
                       s.Uniform("uSky"),     s.Uniform("uHorizon"),  s.Uniform("uToLight"),
                       s.Uniform("uLightColor")};
    blobViewProj_ = blobProgram_.Uniform("uViewProj");
    glUseProgram(0);
    // primitives_ is filled in the order of these names, which lets PrimitiveIndex return a name's
    // position as the index.
    auto names = PrimitiveNames();
    for (std::string_view name : names) {
        MeshData data = *BuildPrimitive(name);
        Primitive p;
        // Starts inside out, so the first vertex sets both corners.
        p.boundsMin = glm::vec3(1e30f);
        p.boundsMax = glm::vec3(-1e30f);
        for (const MeshVertex& v : data.vertices) {
            p.boundsMin = glm::min(p.boundsMin, v.position);
            p.boundsMax = glm::max(p.boundsMax, v.position);
        }
        p.mesh = std::make_unique<GpuMesh>(data);
        p.closed = data.closed;
        primitives_.push_back(std::move(p));
        if (name == "plane") plane_ = static_cast<int>(primitives_.size() - 1);
    }
    runCounts_.assign(primitives_.size(), 0);
    // Core GL draws nothing without a vertex array bound; this one serves the sky, which reads no
    // attributes.
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceBuffer_);
    return true;
}

int ScenePass::PrimitiveIndex(const std::string& name) const {
    auto names = PrimitiveNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return 0;  // an unknown mesh (reported at creation) draws as a box
}

// Groups pending_ by primitive while keeping the order within each group: count, lay out the runs,
// then fill them. With 10 instances already there, pending primitives 2, 0, 2 give a run for 0 at
// 10 with one record and a run for 2 at 11 with two. pending_ ends up empty for the next group;
// when it starts empty, so does `runs`.
void ScenePass::AppendRuns(std::vector<Run>& runs) {
    runs.clear();
    std::fill(runCounts_.begin(), runCounts_.end(), 0);
    for (const Pending& p : pending_) ++runCounts_[p.primitive];
    size_t at = instances_.size();
    for (size_t prim = 0; prim < runCounts_.size(); ++prim) {
        if (!runCounts_[prim]) continue;
        // The count starts at 0 because the fill loop below uses it as its write position.
        runs.push_back(Run{static_cast<int>(prim), at, 0});
        at += runCounts_[prim];
    }
    instances_.resize(at);
    for (const Pending& p : pending_) {
        auto run = std::find_if(runs.begin(), runs.end(), [&](const Run& r) { return r.primitive == p.primitive; });
        instances_[run->first + run->count++] = p.instance;
    }
    pending_.clear();
}

void ScenePass::Upload() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = instances_.size() * sizeof(MeshInstance);
    // Grows by half beyond the need and does not shrink: 1000 instances over a capacity of 256
    // make it 1500, and then 1200 still fit.
    if (instances_.size() > instanceCapacity_) instanceCapacity_ = std::max<size_t>(instances_.size() * 3 / 2, 256);
    // A fresh store each frame, so the driver need not wait for the last
    // frame's draws to finish reading the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(MeshInstance)), nullptr,
                 GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
}

// The caller must have chosen the program and GL state, and Upload must have run, as the runs are
// offsets into the uploaded buffer.
void ScenePass::DrawRuns(const std::vector<Run>& runs) {
    for (const Run& r : runs) {
        primitives_[r.primitive].mesh->DrawInstances(instanceBuffer_, r.first, r.count);
        ++drawCalls_;
    }
}

// Uniform values stay with their program, so each build gets them at its first use in a frame and
// later calls just switch to it. Draw must therefore finish meshFrame_ and raise frameNumber_
// before the first call; a change after that would not reach a build already set.
void ScenePass::UseMesh(bool water, bool shadowMap) {
    MeshProgram& p = meshPrograms_[(water ? 2 : 0) + (shadowMap ? 1 : 0)];
    p.program.Use();
    if (p.setFor == frameNumber_) return;
    p.setFor = frameNumber_;
    const MeshFrame& f = meshFrame_;
    const MeshUniforms& at = p.at;
    SetMat4(at.viewProj, f.viewProj);
    SetMat4(at.shadowViewProj, f.shadowViewProj);
    glUniform3fv(at.toLight, 1, glm::value_ptr(f.toLight));
    glUniform3fv(at.lightColor, 1, glm::value_ptr(f.lightColor));
    glUniform1f(at.ambient, f.ambient);
    glUniform3fv(at.skyLight, 1, glm::value_ptr(f.skyLight));
    glUniform3fv(at.groundLight, 1, glm::value_ptr(f.groundLight));
    glUniform3fv(at.horizon, 1, glm::value_ptr(f.horizon));
    glUniform3fv(at.eye, 1, glm::value_ptr(f.eye));
    glUniform2fv(at.fog, 1, glm::value_ptr(f.fog));
    glUniform1f(at.shadowTexel, f.shadowTexel);
    glUniform2fv(at.shadowFade, 1, glm::value_ptr(f.shadowFade));
    // The push along the normal serves the shadow lookup, so a build without the map gets none.
    glUniform1f(at.normalOffset, shadowMap ? f.normalOffset : 0.0f);
    glUniform1f(at.time, f.time);
}

// `size` and `origin` are pixels of the bound target, with the origin counted from the bottom left
// as glViewport does. `framebuffer` names that target for the return from the shadow map.
void ScenePass::Draw(RenderList& list, float alpha, glm::ivec2 size, glm::ivec2 origin, bool shadows,
                     int shadowMapSize, GLuint framebuffer) {
    shadowMapSize = std::max(shadowMapSize, 16);
    drawn_ = 0;
    drawCalls_ = 0;
    const Camera* camera = list.MainCamera();
    Camera fallback;
    const Camera& cam = camera ? *camera : fallback;
    // Without a main camera (a menu of UI only) the sky fills the screen.
    Pose eye{{0.0f, 2.0f, -12.0f}, glm::angleAxis(glm::radians(-8.0f), glm::vec3(1, 0, 0)), glm::vec3(1.0f)};
    if (camera) eye = Pose::Of(camera->GetEntity());
    float aspect = static_cast<float>(size.x) / static_cast<float>(std::max(size.y, 1));
    ViewSetup view = ViewSetup::From(eye, cam.fieldOfView, cam.nearClip, cam.farClip, aspect);
    glm::mat4 viewProj = view.ViewProjection();
    Frustum frustum(viewProj);

    // These three values light the scene when the list has no directional light.
    glm::vec3 toLight = glm::normalize(glm::vec3(-0.4f, 0.8f, -0.45f));
    glm::vec3 lightColor(1.0f, 0.96f, 0.88f);
    float ambient = 0.45f;
    if (const DirectionalLight* light = list.Light()) {
        // Forward is the way the light travels, while the shaders are given the way towards it.
        toLight = -light->GetEntity().Forward();
        lightColor = Rgb(light->color) * std::max(light->intensity, 0.0f);
        ambient = std::clamp(light->ambient, 0.0f, 1.0f);
    }
    glm::vec3 horizon = Rgb(cam.clearColor), sky = Rgb(cam.skyColor);

    // --- what to draw this frame
    items_.clear();
    transparent_.clear();
    horizon_.clear();
    water_.clear();
    overlay_.clear();
    const glm::vec3 viewAxis = eye.rotation * glm::vec3(0, 0, 1);
    // Stops short of the far plane: a far clip of 1000 gives 900, and the surface is scaled by
    // 1800 across.
    const float horizonReach = view.farClip * 0.9f;
    // They start the wrong way round, so with no ordinary mesh in view lowest stays above highest
    // and shadows are switched off below.
    float lowest = 1e30f, highest = -1e30f;  // of the surfaces in view
    for (size_t i = 0; i < list.Size(); ++i) {
        const MeshRenderer& r = *list.Entries()[i].renderer;
        // Such a mesh gets no item at all, so it neither casts a shadow nor counts as ground for a
        // blob.
        if (r.color.w <= 0.0f) continue;
        Item item;
        item.opacity = list.DrawOpacity(i);
        item.entry = i;
        item.primitive = PrimitiveIndex(r.mesh);
        // Horizon wins over water and water over overlay, so a mesh with several flags still lands
        // in one group.
        item.water = r.water && !r.horizon;
        item.overlay = r.overlay && !r.horizon && !item.water;
        const Primitive& p = primitives_[item.primitive];
        item.model = list.DrawPose(i, alpha).Matrix();
        WorldBounds(item.model, p.boundsMin, p.boundsMax, item.boxMin, item.boxMax);
        if (r.horizon) {
            // The surface stretches to the horizon around the eye (its top
            // stays where it is).
            item.primitive = plane_;
            item.model = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(view.eye.x, item.boxMax.y, view.eye.z)),
                                    glm::vec3(2.0f * horizonReach, 1.0f, 2.0f * horizonReach));
            // Larger than any real depth; the test against 1e29 below uses it to keep horizon
            // surfaces out of the sun's fit.
            item.depth = 1e30f;
            // The surface is drawn when the eye is above it and left out from below.
            item.visible = item.boxMax.y < view.eye.y;
            item.caster = false;
        } else {
            glm::vec3 centre = 0.5f * (item.boxMin + item.boxMax);
            // Measured along the view axis to the box's centre, for sorting; it is negative behind
            // the eye.
            item.depth = glm::dot(centre - view.eye, viewAxis);
            // Meshes out of view still count as ground for the blob shadows
            // and throw their shadows into view.
            item.visible = !frustum.Outside(item.boxMin, item.boxMax);
            // The colour's own alpha decides, not item.opacity, so a mesh with a full colour keeps
            // its shadow while drawn fainter.
            item.caster = r.color.w >= 0.999f && !item.water;
            if (item.visible) {
                lowest = std::min(lowest, item.boxMin.y);
                highest = std::max(highest, item.boxMax.y);
            }
        }
        items_.push_back(item);
        if (r.horizon) {
            // The groups hold indices, as items_ may move its storage while it grows.
            if (item.visible) horizon_.push_back(items_.size() - 1);
        } else if (item.overlay) {
            if (item.visible) overlay_.push_back(items_.size() - 1);
        } else if (item.water) {
            if (item.visible) water_.push_back(items_.size() - 1);
        } else if (item.opacity < 0.999f && item.visible) {
            transparent_.push_back(items_.size() - 1);
        }
    }
    CollectPieces(list, frustum);

    // The sun's box around what can be shaded (none in a menu without meshes).
    // It need not reach across the light beyond the surfaces in view (the
    // sea takes no shadows).
    shadows = shadows && lowest <= highest;
    // Without them this frame the map's memory goes back at once.
    if (!shadows) shadowMap_.Release();
    ShadowView sun;
    if (shadows) {
        receivers_.clear();
        for (const Item& item : items_)
            if (item.visible && item.depth < 1e29f) receivers_.push_back({item.boxMin, item.boxMax});
        // The side found last frame goes in and the new one is kept for the next frame.
        sun = ShadowView::Fit(eye, cam.fieldOfView, aspect, view.nearClip, std::min(kShadowDistance, view.farClip),
                              -toLight, kShadowCasterReach, shadowMapSize, lowest, highest, receivers_, shadowSide_);
        shadowSide_ = sun.side;
    }
    Frustum sunBox(sun.viewProjection);

    // Runs refer to this array by offset, so from here on groups are added at the end and nothing
    // is inserted.
    instances_.clear();
    auto itemInstance = [&](const Item& item) {
        const MeshRenderer& r = *list.Entries()[item.entry].renderer;
        return Instance(item.model, glm::vec4(Rgb(r.color), item.opacity), r.emission);
    };
    // Shadow casters: every opaque mesh in the sun's box, in view or not.
    if (shadows) {
        for (const Item& item : items_)
            if (item.caster && !sunBox.Outside(item.boxMin, item.boxMax)) pending_.push_back(Pending{item.primitive, itemInstance(item)});
        // Pieces were already tested against the camera's view, so a piece out of view throws no
        // shadow.
        pending_.insert(pending_.end(), pieces_.begin(), pieces_.end());
    }
    // Called without shadows too: nothing is pending then, and last frame's runs are cleared.
    AppendRuns(casterRuns_);
    // Opaque meshes in view, near to far within each run (hidden pixels are
    // then rejected before shading), with the burst pieces.
    opaque_.clear();
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].visible && items_[i].opacity >= 0.999f && !items_[i].water && !items_[i].overlay)
            opaque_.push_back(i);
    // AppendRuns keeps this order within each primitive, so the sorting survives the grouping.
    std::sort(opaque_.begin(), opaque_.end(), [&](size_t a, size_t b) { return items_[a].depth < items_[b].depth; });
    // Those the map cannot shade (wholly beyond the shadows' reach, outside
    // the sun's box, or glowing at full colour) are drawn by the build that
    // does not look it up: on a software renderer the lookups are a third
    // of a frame, whatever the shader's branches say.
    const float shadowReach = std::min(kShadowDistance, view.farClip);
    unshaded_.clear();
    for (size_t i : opaque_) {
        const Item& item = items_[i];
        if (shadows && list.Entries()[item.entry].renderer->emission < 1.0f &&
            sun.CanShade({item.boxMin, item.boxMax}, view.eye, shadowReach))
            pending_.push_back(Pending{item.primitive, itemInstance(item)});
        else
            unshaded_.push_back(i);
    }
    // Pieces join the shaded group whatever their glow. Without shadows the meshes are all in
    // unshaded_, and this group, then just the pieces, is drawn by the same build.
    pending_.insert(pending_.end(), pieces_.begin(), pieces_.end());
    AppendRuns(opaqueRuns_);
    for (size_t i : unshaded_) pending_.push_back(Pending{items_[i].primitive, itemInstance(items_[i])});
    AppendRuns(unshadedRuns_);
    drawn_ += opaque_.size() + pieces_.size();
    // Blobs under the meshes that ask, when there is no shadow map.
    if (!shadows) CollectBlobs(list);
    // With a shadow map no blobs were collected, so this clears the old runs.
    AppendRuns(blobRuns_);
    // See-through meshes, far to near: one run each, in order.
    std::sort(transparent_.begin(), transparent_.end(),
              [&](size_t a, size_t b) { return items_[a].depth > items_[b].depth; });
    // Horizon meshes are drawn opaque, as they look over the haze below the
    // horizon: the sky is then never shaded under the sea, nor blended.
    const glm::vec3 haze = horizon * 0.86f;
    for (size_t i : horizon_) {
        const MeshRenderer& r = *list.Entries()[items_[i].entry].renderer;
        // The blend with the haze is worked out here instead of by GL: a factor of 0.8 gives four
        // fifths of the mesh's colour and one fifth of haze, sent with alpha 1.
        glm::vec3 c = glm::mix(haze, Rgb(r.color), std::clamp(r.color.w * items_[i].opacity, 0.0f, 1.0f));
        pending_.push_back(Pending{items_[i].primitive, Instance(items_[i].model, glm::vec4(c, 1.0f), r.emission)});
        ++drawn_;
    }
    AppendRuns(horizonRuns_);
    // Water surfaces, far to near, one run each.
    std::sort(water_.begin(), water_.end(), [&](size_t a, size_t b) { return items_[a].depth > items_[b].depth; });
    waterRuns_.clear();
    for (size_t i : water_) {
        // Built by hand, since AppendRuns would group by primitive and lose the far to near order
        // that blending needs.
        waterRuns_.push_back(Run{items_[i].primitive, instances_.size(), 1});
        instances_.push_back(itemInstance(items_[i]));
        ++drawn_;
    }
    transparentRuns_.clear();
    for (size_t i : transparent_) {
        transparentRuns_.push_back(Run{items_[i].primitive, instances_.size(), 1});
        instances_.push_back(itemInstance(items_[i]));
        ++drawn_;
    }
    // Overlay meshes, drawn last over everything.
    for (size_t i : overlay_) pending_.push_back(Pending{items_[i].primitive, itemInstance(items_[i])});
    drawn_ += overlay_.size();
    AppendRuns(overlayRuns_);
    // Every group has been appended by now; an instance added after this would not reach the
    // buffer this frame.
    Upload();

    // --- the sun's view
    if (shadows) {
        shadowMap_.Begin(shadowMapSize, sun.viewProjection);
        for (const Run& r : casterRuns_) {
            const Primitive& p = primitives_[r.primitive];
            shadowMap_.Draw(*p.mesh, p.closed, instanceBuffer_, r.first, r.count);
            ++drawCalls_;
        }
        shadowMap_.End(framebuffer);
    }

    // Set after the shadow map, which is drawn at its own size.
    glViewport(origin.x, origin.y, size.x, size.y);
    glClearColor(horizon.x, horizon.y, horizon.z, 1.0f);
    // Clearing depth obeys this mask, so writing must be on first. The clear ignores the viewport
    // and covers the whole target, bands included.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Opaque meshes.
    glEnable(GL_DEPTH_TEST);
    // Less or equal, so a fragment at exactly the cleared depth of 1 still passes.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Clockwise faces are the front here, the opposite of GL's default; a mesh wound the other way
    // would show its inside.
    glFrontFace(GL_CW);
    // Makes the uniforms of all the builds stale, so each is set again from the values below.
    ++frameNumber_;
    MeshFrame& f = meshFrame_;
    f.viewProj = viewProj;
    f.shadowViewProj = sun.viewProjection;
    f.toLight = toLight;
    f.lightColor = lightColor;
    f.ambient = ambient;
    // A sky channel of 0.4 gives 0.55 + 0.45 * 0.4 = 0.73, so the light from above is tinted by
    // the sky but stays bright.
    f.skyLight = glm::mix(glm::vec3(1.0f), sky, 0.45f);
    f.groundLight = glm::mix(glm::vec3(0.62f, 0.58f, 0.55f), horizon, 0.3f);
    f.horizon = horizon;
    f.eye = view.eye;
    f.fog = {cam.fogStart, cam.fogEnd};
    f.shadowTexel = 1.0f / static_cast<float>(shadowMapSize);
    // Shadows fade over the last fifth of their reach: a reach of 50 fades from 40 to 50.
    f.shadowFade = {shadowReach * 0.8f, shadowReach};
    f.normalOffset = shadows ? sun.texelSize * ShadowView::kNormalPushTexels : 0.0f;
    // Every wave's speed is a whole number of hundredths, so the swells run on
    // unbroken when the clock is taken modulo 100 turns.
    f.time = static_cast<float>(std::fmod(list.GameTime(), 200.0 * 3.14159265358979));
    if (shadows) {
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, shadowMap_.Texture());
        glActiveTexture(GL_TEXTURE0);
    }
    UseMesh(false, shadows);
    DrawRuns(opaqueRuns_);
    if (!unshadedRuns_.empty()) {
        UseMesh(false, false);
        DrawRuns(unshadedRuns_);
    }

    if (!blobRuns_.empty()) {
        blobProgram_.Use();
        SetMat4(blobViewProj_, viewProj);
        glEnable(GL_BLEND);
        // Darkens the colour and leaves the target's alpha as it was. Depth is tested but not
        // written, so overlapping blobs do not hide each other.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pulls the blobs towards the eye in depth, so they do not flicker against the ground just
        // beneath them.
        glPolygonOffset(-1.0f, -4.0f);
        DrawRuns(blobRuns_);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
    }

    // The sea takes no shadows: what stands on the level would darken
    // water far below it.
    if (!horizonRuns_.empty()) {
        UseMesh(true, false);
        DrawRuns(horizonRuns_);
    }

    // Sky, behind everything opaque (its pixels are shaded once, only where
    // no mesh covers them).
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    skyProgram_.Use();
    // The clamp keeps the tangent finite. A field of 60 degrees gives 0.577; at an aspect of 2
    // `right` is 1.155 long, and forward plus or minus right and up points at the corners of the
    // view.
    const float tanHalf = std::tan(glm::radians(std::clamp(cam.fieldOfView, 1.0f, 170.0f)) * 0.5f);
    const glm::vec3 forward = eye.rotation * glm::vec3(0, 0, 1);
    const glm::vec3 right = eye.rotation * glm::vec3(tanHalf * aspect, 0, 0);
    const glm::vec3 up = eye.rotation * glm::vec3(0, tanHalf, 0);
    glUniform3fv(sky_.forward, 1, glm::value_ptr(forward));
    glUniform3fv(sky_.right, 1, glm::value_ptr(right));
    glUniform3fv(sky_.up, 1, glm::value_ptr(up));
    glUniform3fv(sky_.sky, 1, glm::value_ptr(sky));
    glUniform3fv(sky_.horizon, 1, glm::value_ptr(horizon));
    glUniform3fv(sky_.toLight, 1, glm::value_ptr(toLight));
    glUniform3fv(sky_.lightColor, 1, glm::value_ptr(lightColor));
    glBindVertexArray(emptyVao_);
    // One triangle with no vertex data, so the vertex shader has to make its corners itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);

    // Water surfaces, then see-through meshes, far to near, over everything
    // opaque.
    if (!waterRuns_.empty()) {
        glEnable(GL_BLEND);
        // The alpha factors keep an opaque target opaque: a + 1 * (1 - a) is 1.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Surfaces are still hidden by opaque meshes in front but do not hide each other.
        glDepthMask(GL_FALSE);
        UseMesh(true, shadows);
        DrawRuns(waterRuns_);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    if (!transparentRuns_.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        UseMesh(false, shadows);
        DrawRuns(transparentRuns_);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // Overlay meshes on a fresh depth: over the scene, yet solid in themselves.
    if (!overlayRuns_.empty()) {
        // Needs depth writing on, which the blended steps above restore when they finish.
        glClear(GL_DEPTH_BUFFER_BIT);
        UseMesh(false, shadows);
        DrawRuns(overlayRuns_);
    }
    if (shadows) {
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        // The map is not left bound as an input when it is next drawn into.
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
    }
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Gathers the live pieces of the bursts once a frame; Draw then uses the list for both the shadow
// casters and the opaque meshes.
void ScenePass::CollectPieces(RenderList& list, const Frustum& frustum) {
    pieces_.clear();
    for (const ParticleBurst* burst : list.Bursts()) {
        double now = burst->Clock().Time();
        if (!burst->Alive(now)) continue;
        const int prim = PrimitiveIndex(burst->mesh);
        for (int32_t i = 0; i < burst->PieceCount(); ++i) {
            glm::vec3 at;
            float spin = 0.0f, size = 0.0f;
            if (!burst->PieceAt(i, now, at, spin, size) || size <= 0.0f) continue;
            // The box reaches a full `size` each way, which leaves room for any spin of a mesh one
            // unit across, whose half diagonal is 0.87 of it.
            if (frustum.Outside(at - glm::vec3(size), at + glm::vec3(size))) continue;
            glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
            m = glm::rotate(m, spin, glm::normalize(glm::vec3(0.3f, 1.0f, 0.2f)));
            m = glm::scale(m, glm::vec3(size));
            pieces_.push_back(Pending{prim, Instance(m, burst->color, burst->emission)});
        }
    }
}

// Compares each caster with every item, so the cost grows with their product. It adds to pending_,
// which must be empty on entry and is turned into blobRuns_ right after.
void ScenePass::CollectBlobs(RenderList& list) {
    // A caster's blob lands on the highest surface under its centre that
    // belongs to another object (not to the caster's own body parts).
    for (const Item& caster : items_) {
        const MeshRenderer& r = *list.Entries()[caster.entry].renderer;
        if (!r.shadow || r.horizon) continue;
        const Entity* root = RootOf(r.GetEntity());
        glm::vec3 centre = 0.5f * (caster.boxMin + caster.boxMax);
        float bottom = caster.boxMin.y;
        // Stays this low when no ground is found, and the caster then gets no blob.
        float groundY = -1e30f;
        for (const Item& ground : items_) {
            const MeshRenderer& g = *list.Entries()[ground.entry].renderer;
            // Meshes that cast blobs do not receive them, and neither do horizon or see-through
            // ones.
            if (g.shadow || g.horizon || g.color.w < 0.999f) continue;
            if (centre.x < ground.boxMin.x || centre.x > ground.boxMax.x || centre.z < ground.boxMin.z ||
                centre.z > ground.boxMax.z)
                continue;
            // Ground may stand up to 0.05 above the caster's lowest point, so feet sunk slightly
            // into it still count; of several surfaces the highest wins.
            if (ground.boxMax.y > bottom + 0.05f || ground.boxMax.y <= groundY) continue;
            if (RootOf(g.GetEntity()) == root) continue;
            groundY = ground.boxMax.y;
        }
        if (groundY < -1e29f) continue;
        float height = std::max(bottom - groundY, 0.0f);
        // Fades with height: 0.5 on the ground, 0.25 at a height of 4, and no blob from 8 up.
        float strength = 0.5f * std::clamp(1.0f - height / 8.0f, 0.0f, 1.0f);
        if (strength <= 0.0f) continue;
        // Spreads with height: a caster 1 wide gets a blob scaled to 1.1 on the ground and 1.34 at
        // a height of 4.
        float radius = std::max(caster.boxMax.x - caster.boxMin.x, caster.boxMax.z - caster.boxMin.z) *
                       (1.1f + height * 0.06f);
        glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(centre.x, groundY + 0.01f, centre.z));
        m = glm::scale(m, glm::vec3(radius, 1.0f, radius));
        pending_.push_back(Pending{plane_, Instance(m, glm::vec4(0, 0, 0, strength), 0.0f)});
    }
}

}  // namespace engine
