#pragma once

#include <string>

namespace platform {

// A GL context with no window and no display server: EGL on Mesa's surfaceless platform (a
// software rasteriser is fine). The context has no default framebuffer; draw into an FBO
// (GlFramebuffer). Kept apart from the renderer, which only needs some current context.
class EglOffscreenContext {
 public:
  enum class Api {
    DesktopGl33,  // OpenGL 3.3 core
    Gles30,       // OpenGL ES 3.0, what the browser build gets (WebGL2)
  };

  // Creates the context and makes it current. Throws std::runtime_error saying which step
  // failed (no EGL, no surfaceless platform, no context of that version).
  explicit EglOffscreenContext(Api api = Api::DesktopGl33);
  ~EglOffscreenContext();
  EglOffscreenContext(const EglOffscreenContext&) = delete;
  EglOffscreenContext& operator=(const EglOffscreenContext&) = delete;

  void MakeCurrent();
  Api GetApi() const { return api_; }
  // Vendor and version of the EGL implementation, for logs.
  const std::string& Description() const { return description_; }

 private:
  [[maybe_unused]] void* display_ = nullptr;  // unused in builds without EGL
  [[maybe_unused]] void* context_ = nullptr;
  Api api_;
  std::string description_;
};

}  // namespace platform
