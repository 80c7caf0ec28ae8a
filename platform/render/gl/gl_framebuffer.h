#pragma once

#include "platform/render/gl/gl_api.h"

#include "platform/render/rgba_image.h"
#include "platform/render/renderer.h"

namespace platform {

// An offscreen framebuffer of the current context: an RGBA8 colour texture (readable by later
// passes) and a 24-bit depth / 8-bit stencil texture.
class GlFramebuffer {
 public:
  // Throws std::runtime_error if the driver rejects the combination or the size.
  GlFramebuffer(int width, int height);
  ~GlFramebuffer();
  GlFramebuffer(const GlFramebuffer&) = delete;
  GlFramebuffer& operator=(const GlFramebuffer&) = delete;

  RenderTarget Target() const { return {framebuffer_, width_, height_}; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  GLuint Id() const { return framebuffer_; }
  GLuint ColorTexture() const { return colorTexture_; }
  GLuint DepthTexture() const { return depthTexture_; }

  // The colour picture, rows from the top.
  RgbaImage ReadPixels() const;

 private:
  int width_;
  int height_;
  GLuint framebuffer_ = 0;
  GLuint colorTexture_ = 0;
  GLuint depthTexture_ = 0;
};

}  // namespace platform
