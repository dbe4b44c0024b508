#pragma once

// The OpenGL API: libepoxy's loader on the desktop, the OpenGL ES 3.0 headers (WebGL 2) in the browser,
// where the functions are linked directly.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// After gl3.h, whose types it uses: the extension constants (anisotropic filtering).
#include <GLES2/gl2ext.h>
#else
#include <epoxy/gl.h>
#endif

#include <string>

namespace gh
{

/// True when the current GL context offers the extension `name` (e.g. "GL_EXT_texture_filter_anisotropic").
[[nodiscard]] bool hasGlExtension(const char* name);

/// The name of the device that draws. A browser's GL_RENDERER is a generic "WebKit WebGL"; the real one
/// (e.g. SwiftShader's) is asked of WebGL's debug-renderer extension where the browser offers it.
[[nodiscard]] std::string glRendererName();

} // namespace gh
