/*
 * Renders depth as seen from the light into a square texture that shaders sample through a depth
 * comparison. Init has to succeed first; after that a pass is Begin, then Draw for each run of
 * instances, then End. Begin leaves its program, viewport and raster state in place for the Draw
 * calls. End resets culling, winding and polygon offset and binds the caller's framebuffer, but
 * leaves viewport, depth and blend state as Begin set them.
 */
#include "engine/render/gl/shadow_map.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl/gpu_mesh.h"

namespace engine {
namespace {

// A mat4 attribute takes four locations, so aModel fills 2 to 5.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * (aModel * vec4(aPos, 1.0));
}
)";

// Depth is written without any fragment output, so the body stays empty.
const char* kDepthFragment = R"(
void main() {}
)";

}  // namespace

ShadowMap::~ShadowMap() { Release(); }

// Clearing the names and size_ lets this run twice, and makes the next Begin with a nonzero size
// allocate again.
void ShadowMap::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
    framebuffer_ = texture_ = 0;
    size_ = 0;
}

bool ShadowMap::Init(std::string& error) {
    if (!program_.Build(kDepthVertex, kDepthFragment, error)) return false;
    lightViewProj_ = program_.Uniform("uLightViewProj");
    return true;
}

void ShadowMap::Begin(int size, const glm::mat4& lightViewProjection) {
    // The texture and framebuffer are kept until a different size is asked for.
    if (size != size_) {
        Release();
        size_ = size;
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Lookups return the comparison's result instead of the stored depth: 1 where the
        // reference is no farther from the light than the nearest caster, else 0.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
        // There is no colour attachment, so drawing and reading colour are both turned off.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    // glClear leaves depth untouched while depth writes are masked, so this has to come before the
    // clear.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // The light's view is mirrored against the camera's (its depth runs
    // along the light, not against the view direction), so outward faces
    // wind the other way round here. The slope-scaled offset keeps faces
    // turned from the sun off themselves.
    glFrontFace(GL_CCW);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    program_.Use();
    glUniformMatrix4fv(lightViewProj_, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
}

void ShadowMap::Draw(const GpuMesh& mesh, bool closed, GLuint instances, size_t first, size_t count) const {
    // Open meshes (planes) throw shadows from both sides.
    if (closed)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    mesh.DrawInstances(instances, first, count);
}

void ShadowMap::End(GLuint framebuffer) const {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

}  // namespace engine
