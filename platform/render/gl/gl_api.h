#pragma once

// The one place that picks the GL headers: OpenGL ES 3.0 (WebGL2) in the browser, libepoxy on
// the desktop. The renderer is written once against the subset both offer.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace platform::gl_api {

// True for desktop OpenGL, false for OpenGL ES (and WebGL2, which is ES 3.0 underneath).
inline bool IsDesktopGl() {
#if defined(__EMSCRIPTEN__)
  return false;
#else
  return epoxy_is_desktop_gl() != 0;
#endif
}

// The context's version as major * 10 + minor (33 for OpenGL 3.3, 30 for ES 3.0).
inline int Version() {
#if defined(__EMSCRIPTEN__)
  return 30;  // a WebGL2 context is created or the page stops before any GL call
#else
  return epoxy_gl_version();
#endif
}

}  // namespace platform::gl_api
