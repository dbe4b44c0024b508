#include "platform/render/Gl.h"

#include <cstring>

namespace gh
{

bool hasGlExtension(const char* name)
{
#ifdef __EMSCRIPTEN__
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

} // namespace gh
