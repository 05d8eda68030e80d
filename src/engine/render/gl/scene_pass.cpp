#include "engine/render/gl/scene_pass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/render_list.h"
#include "engine/scene/entity.h"

namespace engine {
namespace {

const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vLocal = aPos;
    gl_Position = uViewProj * world;
}
)";

const char* kMeshFragment = R"(
uniform vec4 uColor;
uniform float uEmission;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform vec3 uHorizon;
uniform vec3 uEye;
uniform vec2 uFog;
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float facing = dot(n, uToLight);
    // Wrapped diffuse: the terminator is a soft band, not a hard line.
    float wrap = clamp((facing + 0.35) / 1.35, 0.0, 1.0);
    vec3 hemi = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5);
    vec3 lit = uColor.rgb * (hemi * uAmbient + uLightColor * wrap * (1.0 - 0.55 * uAmbient));
    vec3 toEye = normalize(uEye - vWorld);
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
    lit += uHorizon * rim * 0.18;
    vec3 color = mix(lit, uColor.rgb * 1.15, clamp(uEmission, 0.0, 1.0));
    float fog = clamp((distance(vWorld, uEye) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    color = mix(color, uHorizon, fog * fog * (3.0 - 2.0 * fog));
    fragColor = vec4(color, uColor.a);
}
)";

const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kSkyFragment = R"(
uniform mat4 uInverseViewProj;
uniform vec3 uEye;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uToLight;
uniform vec3 uLightColor;
in vec2 vNdc;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    // Smooth through the horizon: the sky deepens upwards, the haze below
    // the horizon darkens gently.
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 color = mix(uHorizon, uSky, 1.0 - pow(1.0 - up, 3.0));
    color = mix(color, uHorizon * vec3(0.82, 0.86, 0.92), smoothstep(0.0, 0.6, -dir.y));
    float sun = max(dot(dir, uToLight), 0.0);
    color += uLightColor * (pow(sun, 350.0) * 0.6 + pow(sun, 12.0) * 0.12);
    fragColor = vec4(color, 1.0);
}
)";

const char* kShadowFragment = R"(
uniform float uStrength;
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
out vec4 fragColor;
void main() {
    float r = length(vLocal.xz) * 2.0;
    float a = (1.0 - smoothstep(0.25, 1.0, r)) * uStrength;
    if (a <= 0.0) discard;
    fragColor = vec4(0.12, 0.14, 0.24, a);
}
)";

glm::vec3 Rgb(const glm::vec4& c) { return glm::vec3(c); }

void SetMat4(GLint at, const glm::mat4& m) { glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(m)); }

void WorldBounds(const glm::mat4& model, glm::vec3 lo, glm::vec3 hi, glm::vec3& outMin, glm::vec3& outMax) {
    outMin = glm::vec3(1e30f);
    outMax = glm::vec3(-1e30f);
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        glm::vec3 w = glm::vec3(model * glm::vec4(corner, 1.0f));
        outMin = glm::min(outMin, w);
        outMax = glm::max(outMax, w);
    }
}

const Entity* RootOf(const Entity& e) {
    const Entity* r = &e;
    while (r->Parent()) r = r->Parent();
    return r;
}

}  // namespace

ScenePass::~ScenePass() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool ScenePass::Init(std::string& error) {
    if (!meshProgram_.Build(kMeshVertex, kMeshFragment, error)) return false;
    if (!skyProgram_.Build(kSkyVertex, kSkyFragment, error)) return false;
    if (!shadowProgram_.Build(kMeshVertex, kShadowFragment, error)) return false;
    for (std::string_view name : PrimitiveNames()) {
        MeshData data = *BuildPrimitive(name);
        Primitive p;
        p.boundsMin = glm::vec3(1e30f);
        p.boundsMax = glm::vec3(-1e30f);
        for (const MeshVertex& v : data.vertices) {
            p.boundsMin = glm::min(p.boundsMin, v.position);
            p.boundsMax = glm::max(p.boundsMax, v.position);
        }
        p.mesh = std::make_unique<GpuMesh>(data);
        primitives_.push_back(std::move(p));
    }
    glGenVertexArrays(1, &emptyVao_);
    return true;
}

int ScenePass::PrimitiveIndex(const std::string& name) const {
    auto names = PrimitiveNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return 0;  // an unknown mesh (reported at creation) draws as a box
}

void ScenePass::Draw(RenderList& list, float alpha, glm::ivec2 size, glm::ivec2 origin) {
    drawn_ = 0;
    drawCalls_ = 1;  // the sky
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

    glm::vec3 toLight = glm::normalize(glm::vec3(-0.4f, 0.8f, -0.45f));
    glm::vec3 lightColor(1.0f, 0.96f, 0.88f);
    float ambient = 0.45f;
    if (const DirectionalLight* light = list.Light()) {
        toLight = -light->GetEntity().Forward();
        lightColor = Rgb(light->color) * std::max(light->intensity, 0.0f);
        ambient = std::clamp(light->ambient, 0.0f, 1.0f);
    }
    glm::vec3 horizon = Rgb(cam.clearColor), sky = Rgb(cam.skyColor);

    glViewport(origin.x, origin.y, size.x, size.y);
    glClearColor(horizon.x, horizon.y, horizon.z, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Sky.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    skyProgram_.Use();
    SetMat4(skyProgram_.Uniform("uInverseViewProj"), glm::inverse(viewProj));
    glUniform3fv(skyProgram_.Uniform("uEye"), 1, glm::value_ptr(view.eye));
    glUniform3fv(skyProgram_.Uniform("uSky"), 1, glm::value_ptr(sky));
    glUniform3fv(skyProgram_.Uniform("uHorizon"), 1, glm::value_ptr(horizon));
    glUniform3fv(skyProgram_.Uniform("uToLight"), 1, glm::value_ptr(toLight));
    glUniform3fv(skyProgram_.Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    // Collect what to draw this frame.
    items_.clear();
    transparent_.clear();
    for (size_t i = 0; i < list.Size(); ++i) {
        const MeshRenderer& r = *list.Entries()[i].renderer;
        if (r.color.w <= 0.0f) continue;
        Item item;
        item.opacity = list.DrawOpacity(i);
        item.entry = i;
        item.pose = list.DrawPose(i, alpha);
        item.primitive = PrimitiveIndex(r.mesh);
        const Primitive& p = primitives_[item.primitive];
        WorldBounds(item.pose.Matrix(), p.boundsMin, p.boundsMax, item.boxMin, item.boxMax);
        glm::vec3 centre = 0.5f * (item.boxMin + item.boxMax);
        item.depth = glm::dot(centre - view.eye, eye.rotation * glm::vec3(0, 0, 1));
        // Meshes out of view still count as ground for the blob shadows.
        item.visible = !frustum.Outside(item.boxMin, item.boxMax);
        items_.push_back(item);
        if (item.opacity < 0.999f && item.visible) transparent_.push_back(items_.size() - 1);
    }

    // Opaque meshes.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    meshProgram_.Use();
    SetMat4(meshProgram_.Uniform("uViewProj"), viewProj);
    glUniform3fv(meshProgram_.Uniform("uToLight"), 1, glm::value_ptr(toLight));
    glUniform3fv(meshProgram_.Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform1f(meshProgram_.Uniform("uAmbient"), ambient);
    glm::vec3 skyLight = glm::mix(glm::vec3(1.0f), sky, 0.45f);
    glm::vec3 groundLight = glm::mix(glm::vec3(0.62f, 0.58f, 0.55f), horizon, 0.3f);
    glUniform3fv(meshProgram_.Uniform("uSkyLight"), 1, glm::value_ptr(skyLight));
    glUniform3fv(meshProgram_.Uniform("uGroundLight"), 1, glm::value_ptr(groundLight));
    glUniform3fv(meshProgram_.Uniform("uHorizon"), 1, glm::value_ptr(horizon));
    glUniform3fv(meshProgram_.Uniform("uEye"), 1, glm::value_ptr(view.eye));
    glUniform2f(meshProgram_.Uniform("uFog"), cam.fogStart, cam.fogEnd);
    GLint model = meshProgram_.Uniform("uModel"), normalMatrix = meshProgram_.Uniform("uNormalMatrix");
    GLint color = meshProgram_.Uniform("uColor"), emission = meshProgram_.Uniform("uEmission");
    MeshUniforms uniforms{model, normalMatrix, color, emission};
    auto drawItem = [&](const Item& item) {
        const MeshRenderer& r = *list.Entries()[item.entry].renderer;
        glm::mat4 m = item.pose.Matrix();
        glm::mat3 n = glm::inverseTranspose(glm::mat3(m));
        SetMat4(model, m);
        glUniformMatrix3fv(normalMatrix, 1, GL_FALSE, glm::value_ptr(n));
        const glm::vec4 c(glm::vec3(r.color), item.opacity);
        glUniform4fv(color, 1, glm::value_ptr(c));
        glUniform1f(emission, r.emission);
        primitives_[item.primitive].mesh->Draw();
        ++drawn_;
    };
    glDisable(GL_BLEND);
    for (const Item& item : items_)
        if (item.visible && item.opacity >= 0.999f) drawItem(item);

    DrawBursts(list, frustum, uniforms);
    DrawShadows(list, viewProj);

    // See-through meshes, far to near, over everything opaque.
    if (!transparent_.empty()) {
        std::sort(transparent_.begin(), transparent_.end(),
                  [&](size_t a, size_t b) { return items_[a].depth > items_[b].depth; });
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        meshProgram_.Use();
        for (size_t i : transparent_) drawItem(items_[i]);
        glDepthMask(GL_TRUE);
    }
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    drawCalls_ += drawn_;
}

void ScenePass::DrawBursts(RenderList& list, const Frustum& frustum, const MeshUniforms& u) {
    if (list.Bursts().empty()) return;
    for (const ParticleBurst* burst : list.Bursts()) {
        double now = burst->Clock().Time();
        if (!burst->Alive(now)) continue;
        const Primitive& p = primitives_[PrimitiveIndex(burst->mesh)];
        glm::vec4 color = burst->color;
        glUniform4fv(u.color, 1, glm::value_ptr(color));
        glUniform1f(u.emission, burst->emission);
        for (int32_t i = 0; i < burst->PieceCount(); ++i) {
            glm::vec3 at;
            float spin = 0.0f, size = 0.0f;
            if (!burst->PieceAt(i, now, at, spin, size) || size <= 0.0f) continue;
            if (frustum.Outside(at - glm::vec3(size), at + glm::vec3(size))) continue;
            glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
            m = glm::rotate(m, spin, glm::normalize(glm::vec3(0.3f, 1.0f, 0.2f)));
            m = glm::scale(m, glm::vec3(size));
            glm::mat3 n = glm::inverseTranspose(glm::mat3(m));
            SetMat4(u.model, m);
            glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(n));
            p.mesh->Draw();
            ++drawn_;
        }
    }
}

void ScenePass::DrawShadows(RenderList& list, const glm::mat4& viewProj) {
    // A caster's blob lands on the highest surface under its centre that
    // belongs to another object (not to the caster's own body parts).
    bool any = false;
    for (const Item& caster : items_) {
        const MeshRenderer& r = *list.Entries()[caster.entry].renderer;
        if (!r.shadow) continue;
        const Entity* root = RootOf(r.GetEntity());
        glm::vec3 centre = 0.5f * (caster.boxMin + caster.boxMax);
        float bottom = caster.boxMin.y;
        float groundY = -1e30f;
        for (const Item& ground : items_) {
            const MeshRenderer& g = *list.Entries()[ground.entry].renderer;
            if (g.shadow || g.color.w < 0.999f) continue;
            if (centre.x < ground.boxMin.x || centre.x > ground.boxMax.x || centre.z < ground.boxMin.z ||
                centre.z > ground.boxMax.z)
                continue;
            if (ground.boxMax.y > bottom + 0.05f || ground.boxMax.y <= groundY) continue;
            if (RootOf(g.GetEntity()) == root) continue;
            groundY = ground.boxMax.y;
        }
        if (groundY < -1e29f) continue;
        float height = std::max(bottom - groundY, 0.0f);
        float strength = 0.5f * std::clamp(1.0f - height / 8.0f, 0.0f, 1.0f);
        if (strength <= 0.0f) continue;
        float radius = std::max(caster.boxMax.x - caster.boxMin.x, caster.boxMax.z - caster.boxMin.z) *
                       (1.1f + height * 0.06f);
        if (!any) {
            any = true;
            shadowProgram_.Use();
            SetMat4(shadowProgram_.Uniform("uViewProj"), viewProj);
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -4.0f);
        }
        glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(centre.x, groundY + 0.01f, centre.z));
        m = glm::scale(m, glm::vec3(radius, 1.0f, radius));
        SetMat4(shadowProgram_.Uniform("uModel"), m);
        glUniformMatrix3fv(shadowProgram_.Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(glm::mat3(1.0f)));
        glUniform1f(shadowProgram_.Uniform("uStrength"), strength);
        primitives_[PrimitiveIndex("plane")].mesh->Draw();
        ++drawCalls_;
    }
    if (any) {
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        meshProgram_.Use();
    }
}

}  // namespace engine
