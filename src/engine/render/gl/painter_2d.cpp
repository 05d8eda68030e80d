/*
 * Collects screen-space quads in a vertex list and draws them in batches, one texture per batch.
 * Init comes first; then Begin sets the screen size and offset, Rect, Picture and Text all go
 * through Quad, and End flushes the rest. A change of texture flushes early, so quads reach the
 * screen in the order they were given. One shader handles plain, rounded and radially filled
 * quads, steered by the two values in `param`.
 */
#include "engine/render/gl/painter_2d.h"

#include <algorithm>
#include <cstddef>

namespace engine {
namespace {

// Maps pixels to clip space with y turned over: on a screen 800 wide, x = 200 becomes -0.5, and y
// = 0 becomes +1, the top edge.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aSize;
layout(location = 5) in vec2 aParam;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec2 vSize;
out vec2 vParam;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vSize = aSize;
    vParam = aParam;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec2 vSize;
in vec2 vParam;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    if (vParam.x < 1.0) {
        // Clockwise from the top (screen y grows downwards).
        vec2 d = vLocal - 0.5;
        float a = atan(d.x, -d.y);
        if (a < 0.0) a += 6.2831853;
        if (a > vParam.x * 6.2831853) discard;
    }
    if (vParam.y > 0.0) {
        vec2 p = (vLocal - 0.5) * vSize;
        vec2 q = abs(p) - (vSize * 0.5 - vParam.y);
        float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vParam.y;
        c.a *= clamp(0.5 - dist, 0.0, 1.0);
    }
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

}  // namespace

FillMethod ParseFillMethod(std::string_view name) {
    if (name == "Vertical") return FillMethod::Vertical;
    if (name == "Radial") return FillMethod::Radial;
    return FillMethod::Horizontal;
}

Painter2D::~Painter2D() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Keeps the address of `white`, so that texture must outlive the painter.
bool Painter2D::Init(const Texture& white, std::string& error) {
    white_ = &white;
    if (!program_.Build(kVertex, kFragment, error)) return false;
    screenUniform_ = program_.Uniform("uScreen");
    program_.Use();
    // The sampler value stays with the program, so it is set once; Flush binds to the same unit 0.
    glUniform1i(program_.Uniform("uTexture"), 0);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    auto attrib = [](GLuint index, GLint count, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
    };
    attrib(0, 2, offsetof(Vertex, pos));
    attrib(1, 2, offsetof(Vertex, uv));
    attrib(2, 4, offsetof(Vertex, color));
    attrib(3, 2, offsetof(Vertex, local));
    attrib(4, 2, offsetof(Vertex, size));
    attrib(5, 2, offsetof(Vertex, param));
    glBindVertexArray(0);
    return true;
}

// The size is held at 1 or more because the vertex shader divides by it.
void Painter2D::Begin(glm::vec2 screenSize, glm::vec2 origin) {
    screen_ = glm::max(screenSize, glm::vec2(1.0f));
    origin_ = origin;
    vertices_.clear();
    boundTexture_ = 0;
}

void Painter2D::Quad(const Texture& t, glm::vec2 min, glm::vec2 max, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 color,
                     glm::vec2 local0, glm::vec2 local1, glm::vec2 size, glm::vec2 param) {
    // Empty and fully transparent quads stop here, before they could cause a flush by changing the
    // texture.
    if (max.x <= min.x || max.y <= min.y || color.w <= 0.0f) return;
    min += origin_;
    max += origin_;
    if (t.id != boundTexture_) {
        // Flush draws with boundTexture_, so it has to run before the new id is stored.
        Flush();
        boundTexture_ = t.id;
    }
    // Corners clockwise from the top left, split into two triangles along the diagonal from a to
    // c.
    Vertex a{min, uv0, color, local0, size, param};
    Vertex b{{max.x, min.y}, {uv1.x, uv0.y}, color, {local1.x, local0.y}, size, param};
    Vertex c{max, uv1, color, local1, size, param};
    Vertex d{{min.x, max.y}, {uv0.x, uv1.y}, color, {local0.x, local1.y}, size, param};
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void Painter2D::Rect(const ScreenRect& r, glm::vec4 color, float cornerRadius) {
    // A radius above half the shorter side would turn the corner shape inside out: 50 on a 100 by
    // 40 rectangle becomes 20.
    float radius = std::min(cornerRadius, 0.5f * std::min(r.size.x, r.size.y));
    Quad(*white_, r.min, r.Max(), {0, 0}, {1, 1}, color, {0, 0}, {1, 1}, r.size, {2.0f, std::max(radius, 0.0f)});
}

// Horizontal and vertical fills shrink the quad and its texture range together, so the picture is
// cropped, not squeezed. At fill 0.25, a 100 pixel high picture drawn vertically keeps its lowest
// 25 pixels, with v from 0.75 to 1. A radial fill keeps the full quad and leaves the cut to the
// shader.
void Painter2D::Picture(const Texture& t, const ScreenRect& r, glm::vec4 tint, FillMethod method, float fill) {
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    glm::vec2 min = r.min, max = r.Max(), uv0(0, 0), uv1(1, 1), l0(0, 0), l1(1, 1);
    // 1 or more turns the shader's radial test off.
    float radial = 2.0f;
    if (method == FillMethod::Horizontal) {
        max.x = min.x + r.size.x * fill;
        uv1.x = l1.x = fill;
    } else if (method == FillMethod::Vertical) {
        min.y = max.y - r.size.y * fill;
        uv0.y = l0.y = 1.0f - fill;
    } else if (fill < 1.0f) {
        radial = fill;
    }
    Quad(t, min, max, uv0, uv1, tint, l0, l1, r.size, {radial, 0.0f});
}

void Painter2D::Text(const Texture& t, glm::vec2 topLeft, float scale, glm::vec4 color) {
    glm::vec2 size(static_cast<float>(t.width) * scale, static_cast<float>(t.height) * scale);
    Quad(t, topLeft, topLeft + size, {0, 0}, {1, 1}, color, {0, 0}, {1, 1}, size, {2.0f, 0.0f});
}

void Painter2D::Flush() {
    if (vertices_.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors, so translucent quads over an opaque framebuffer leave its alpha
    // at 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(screenUniform_, screen_.x, screen_.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, boundTexture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++drawCalls_;
    vertices_.clear();
}

void Painter2D::End() { Flush(); }

}  // namespace engine
