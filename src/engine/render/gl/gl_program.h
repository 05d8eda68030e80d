// GlProgram: a linked vertex + fragment shader pair. Sources are written in
// the subset GLSL 3.30 and GLSL ES 3.00 share; the version line is prepended
// here, so the same renderer can move to phones.
#pragma once
#include <string>
#include <string_view>

#include "engine/render/gl/gl_api.h"

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the compiler's message in `error`.
    bool Build(std::string_view vertexSource, std::string_view fragmentSource, std::string& error);
    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    GLuint Id() const { return program_; }

    // Whether the context is OpenGL ES (picks the version line).
    static bool IsGles();

private:
    GLuint program_ = 0;
};

}  // namespace engine
