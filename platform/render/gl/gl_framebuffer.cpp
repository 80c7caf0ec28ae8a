/*
 * Builds an offscreen render target from a colour texture and a depth-stencil texture, and copies
 * its colour back to memory. The constructor checks the size, creates and attaches both textures,
 * then tests completeness, throwing on failure. Everything acts on the current GL context, so the
 * context that owns these objects must be current from construction to destruction. Bindings are
 * not restored: construction ends with framebuffer 0 bound, while ReadPixels leaves this
 * framebuffer bound.
 */
#include "platform/render/gl/gl_framebuffer.h"

#if defined(HEXGROVE_HAS_GL)

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {
namespace {

// The null data pointer reserves storage but leaves the contents undefined. Only level 0 exists,
// so the minifying filter must be one without mipmaps; GL's default expects them. The texture is
// still bound on return.
GLuint MakeTexture(GLint internalFormat, int width, int height, GLenum format, GLenum type) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, type, nullptr);
  // Nearest sampling: full-screen passes read these texel for texel.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

}  // namespace

GlFramebuffer::GlFramebuffer(int width, int height) : width_(width), height_(height) {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  // Tested before any GL object exists, so this throw has nothing to release.
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
    throw std::runtime_error("framebuffer size " + std::to_string(width) + "x" + std::to_string(height) +
                             " is outside 1.." + std::to_string(maxSize));
  }
  colorTexture_ = MakeTexture(GL_RGBA8, width, height, GL_RGBA, GL_UNSIGNED_BYTE);
  depthTexture_ = MakeTexture(GL_DEPTH24_STENCIL8, width, height, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8);
  glBindTexture(GL_TEXTURE_2D, 0);

  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depthTexture_, 0);
  // The check applies to the bound framebuffer, so its result is saved before unbinding.
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    // The destructor does not run when a constructor throws, so all three objects are deleted
    // here.
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &colorTexture_);
    glDeleteTextures(1, &depthTexture_);
    throw std::runtime_error("framebuffer incomplete (status " + std::to_string(status) + ")");
  }
}

GlFramebuffer::~GlFramebuffer() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &colorTexture_);
  glDeleteTextures(1, &depthTexture_);
}

RgbaImage GlFramebuffer::ReadPixels() const {
  RgbaImage image(width_, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // GL rows start at the bottom.
  const size_t rowBytes = static_cast<size_t>(width_) * 4;
  std::vector<uint8_t> row(rowBytes);
  // Swaps rows in pairs from the outside in. With height 5, rows 0 and 4 trade places, then 1 and
  // 3, and row 2 stays put.
  for (int y = 0; y < height_ / 2; ++y) {
    uint8_t* top = image.rgba.data() + static_cast<size_t>(y) * rowBytes;
    uint8_t* bottom = image.rgba.data() + static_cast<size_t>(height_ - 1 - y) * rowBytes;
    std::memcpy(row.data(), top, rowBytes);
    std::memcpy(top, bottom, rowBytes);
    std::memcpy(bottom, row.data(), rowBytes);
  }
  return image;
}

}  // namespace platform

#endif
