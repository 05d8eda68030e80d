// Painter2D: batched screen-space drawing for the UI layer and the
// frontend's own panels - flat or rounded rectangles, pictures with a fill
// amount (from the left, from the bottom, or clockwise from the top) and text.
// Coordinates are screen pixels, origin top-left, +y down.
#pragma once
#include <string_view>
#include <vector>

#include "engine/render/gl/gl_api.h"
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/texture_cache.h"
#include "engine/ui/rect_transform.h"

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial };
// "Horizontal", "Vertical", "Radial"; anything else reads as Horizontal.
FillMethod ParseFillMethod(std::string_view name);

class Painter2D {
public:
    Painter2D() = default;
    ~Painter2D();
    Painter2D(const Painter2D&) = delete;
    Painter2D& operator=(const Painter2D&) = delete;

    bool Init(const Texture& white, std::string& error);

    // Drawing into a framebuffer of `screenSize` pixels; every position given
    // until End is moved by `origin` (a panel laid out in a part of it).
    void Begin(glm::vec2 screenSize, glm::vec2 origin = glm::vec2(0.0f));
    // A flat rectangle; cornerRadius in pixels rounds it (half the smaller
    // side makes a circle or a pill).
    void Rect(const ScreenRect& r, glm::vec4 color, float cornerRadius = 0.0f);
    // A picture stretched over `r`, tinted, showing `fill` (0..1) of itself.
    void Picture(const Texture& t, const ScreenRect& r, glm::vec4 tint, FillMethod method = FillMethod::Horizontal,
                 float fill = 1.0f);
    // A text texture at its own size times `scale`, top-left at `topLeft`.
    void Text(const Texture& t, glm::vec2 topLeft, float scale, glm::vec4 color);
    // Draws whatever is batched.
    void End();
    // GL draw calls made since the last reset.
    size_t DrawCalls() const { return drawCalls_; }
    void ResetDrawCalls() { drawCalls_ = 0; }

private:
    struct Vertex {
        glm::vec2 pos, uv;
        glm::vec4 color;
        glm::vec2 local, size, param;  // param: radial fill (>= 1 = whole), corner radius
    };
    void Quad(const Texture& t, glm::vec2 min, glm::vec2 max, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 color,
              glm::vec2 local0, glm::vec2 local1, glm::vec2 size, glm::vec2 param);
    void Flush();

    GlProgram program_;
    GLint screenUniform_ = -1;
    GLuint vao_ = 0, vbo_ = 0;
    const Texture* white_ = nullptr;
    GLuint boundTexture_ = 0;
    glm::vec2 screen_{1.0f};
    glm::vec2 origin_{0.0f};
    std::vector<Vertex> vertices_;
    size_t drawCalls_ = 0;
};

}  // namespace engine
