/*
 * Asks the current OpenGL context about an extension and about the device that draws. Both
 * functions need a context to be current on the calling thread.
 */
#include "platform/render/Gl.h"

#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace gh
{

bool hasGlExtension(const char* name)
{
#ifdef __EMSCRIPTEN__
    // Names are compared whole, one by one, so a name that merely begins like the wanted one does
    // not match.
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        const auto* extension = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (extension && std::strcmp(extension, name) == 0)
            return true;
    }
    return false;
#else
    return epoxy_has_gl_extension(name);
#endif
}

std::string glRendererName()
{
#ifdef __EMSCRIPTEN__
    // WebGL answers UNMASKED_RENDERER_WEBGL only once its extension was enabled.
    // clang-format off
    EM_ASM({ if (typeof GLctx !== "undefined" && GLctx) GLctx.getExtension("WEBGL_debug_renderer_info"); });
    // clang-format on
    constexpr GLenum kUnmaskedRenderer = 0x9246;
    if (const auto* unmasked = reinterpret_cast<const char*>(glGetString(kUnmaskedRenderer)))
        return unmasked;
#endif
    // glGetString may answer null, from which no std::string can be made; callers get an empty one
    // instead.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

} // namespace gh
