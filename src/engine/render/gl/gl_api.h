// Which GL the renderer speaks: desktop GL 3.3 core through libepoxy, or in
// the browser WebGL 2 (OpenGL ES 3.0) straight from emscripten's headers. The
// rest of gl/ is written once for both and asks here where they differ.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl_api {

// False on GLES (the browser's WebGL 2 among them).
inline bool IsDesktop() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

// The context's version times ten: 33 for GL 3.3, 30 for ES 3.0.
inline int Version() {
#ifdef __EMSCRIPTEN__
    return 30;
#else
    return epoxy_gl_version();
#endif
}

inline bool HasExtension(const char* name) {
#ifdef __EMSCRIPTEN__
    (void)name;
    return false;
#else
    return epoxy_has_gl_extension(name);
#endif
}

// The window's colour buffer as glGetFramebufferAttachmentParameteriv names
// it (desktop GL and ES spell it differently).
inline GLenum WindowBackBuffer() {
#ifdef __EMSCRIPTEN__
    return GL_BACK;
#else
    return IsDesktop() ? GL_BACK_LEFT : GL_BACK;
#endif
}

}  // namespace engine::gl_api
