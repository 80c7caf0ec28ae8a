#include "platform/render/gl/egl_offscreen_context.h"

#if defined(HEXGROVE_HAS_EGL)

// EGL only: the GL entry points come from libepoxy in the renderer's own files, and the two
// sets of headers do not mix in one file.
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/libraries/egl_library.h"

namespace platform {
namespace {

std::string ErrorText(const EglLibrary& egl, const char* step) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(egl.eglGetError()));
  return std::string("offscreen GL: ") + step + " failed (EGL error " + code + ")";
}

bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  const size_t length = std::strlen(name);
  for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
    const bool startOk = at == list || at[-1] == ' ';
    const bool endOk = at[length] == ' ' || at[length] == '\0';
    if (startOk && endOk) return true;
  }
  return false;
}

}  // namespace

EglOffscreenContext::EglOffscreenContext(Api api) : api_(api) {
  std::string failure;
  const EglLibrary* loaded = EglLibrary::Load(&failure);
  if (!loaded) throw std::runtime_error("offscreen GL: " + failure);
  const EglLibrary& egl = *loaded;
  const char* clientExtensions = egl.eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    throw std::runtime_error("offscreen GL: EGL offers no surfaceless platform (EGL_MESA_platform_surfaceless)");
  }
  EGLDisplay display = egl.eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) throw std::runtime_error(ErrorText(egl, "eglGetPlatformDisplay"));
  EGLint major = 0, minor = 0;
  if (!egl.eglInitialize(display, &major, &minor)) throw std::runtime_error(ErrorText(egl, "eglInitialize"));
  display_ = display;

  const bool desktop = api == Api::DesktopGl33;
  if (!egl.eglBindAPI(desktop ? EGL_OPENGL_API : EGL_OPENGL_ES_API)) {
    throw std::runtime_error(ErrorText(egl, "eglBindAPI"));
  }
  const EGLint desktopAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                      EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  const EGLint esAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  // No config and no surface: the context only ever draws into framebuffer objects.
  EGLContext context = egl.eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT,
                                            desktop ? desktopAttributes : esAttributes);
  if (context == EGL_NO_CONTEXT) {
    const std::string message = ErrorText(egl, desktop ? "creating an OpenGL 3.3 core context"
                                                       : "creating an OpenGL ES 3.0 context");
    throw std::runtime_error(message);
  }
  context_ = context;
  MakeCurrent();
  const char* vendor = egl.eglQueryString(display, EGL_VENDOR);
  description_ = std::string("EGL ") + std::to_string(major) + "." + std::to_string(minor) + " (" +
                 (vendor ? vendor : "unknown vendor") + ", surfaceless)";
}

EglOffscreenContext::~EglOffscreenContext() {
  if (!display_) return;
  // A display means the load succeeded, and its result is kept.
  const EglLibrary& egl = *EglLibrary::Load();
  if (egl.eglGetCurrentContext() == context_) {
    egl.eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  // The display stays initialised: EGL hands every caller the same display, and terminating it
  // would break other contexts that are still alive.
  if (context_) egl.eglDestroyContext(display_, context_);
}

void EglOffscreenContext::MakeCurrent() {
  const EglLibrary& egl = *EglLibrary::Load();  // loaded by the constructor
  if (!egl.eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
    throw std::runtime_error(ErrorText(egl, "eglMakeCurrent"));
  }
}

}  // namespace platform

#else  // no EGL in this build

#include <stdexcept>

namespace platform {

EglOffscreenContext::EglOffscreenContext(Api api) : api_(api) {
  throw std::runtime_error("offscreen GL: this build has no EGL");
}
EglOffscreenContext::~EglOffscreenContext() = default;
void EglOffscreenContext::MakeCurrent() {}

}  // namespace platform

#endif
