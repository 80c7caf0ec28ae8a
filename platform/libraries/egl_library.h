#pragma once

#if defined(HEXGROVE_HAS_EGL)

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <string>

// Every EGL entry point the offscreen context uses; a new call needs its name added here.
#define HEXGROVE_EGL_FUNCTIONS(X) \
  X(eglGetError)                  \
  X(eglQueryString)               \
  X(eglGetPlatformDisplay)        \
  X(eglInitialize)                \
  X(eglBindAPI)                   \
  X(eglCreateContext)             \
  X(eglDestroyContext)            \
  X(eglMakeCurrent)               \
  X(eglGetCurrentContext)

namespace platform {

// EGL's entry points, looked up in libEGL.so.1 the first time an offscreen context is made, so
// programs that never make one do not map EGL. (libepoxy, which serves the GL calls, finds the
// same library once it is loaded.) Call them as egl.eglInitialize(...).
class EglLibrary {
 public:
  static constexpr const char* kFileName = "libEGL.so.1";

  // The loaded table, or null when the library or one of its entry points is missing; the
  // reason goes to `failure` when given. Loads once per process; later calls are cheap.
  static const EglLibrary* Load(std::string* failure = nullptr);

#define HEXGROVE_EGL_ENTRY(name) decltype(&::name) name = nullptr;
  HEXGROVE_EGL_FUNCTIONS(HEXGROVE_EGL_ENTRY)
#undef HEXGROVE_EGL_ENTRY
};

}  // namespace platform

#endif
