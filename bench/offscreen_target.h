#pragma once

// One offscreen GL target shared by the render benchmarks (made once per process).
#include <exception>
#include <memory>
#include <string>

#include "platform/render/gl/egl_offscreen_context.h"
#include "platform/render/gl/gl_framebuffer.h"
#include "platform/render/gl/gl_renderer.h"

namespace bench_support {

inline constexpr int kOffscreenWidth = 1080;
inline constexpr int kOffscreenHeight = 1920;

struct Offscreen {
  std::unique_ptr<platform::EglOffscreenContext> context;
  std::unique_ptr<platform::GlRenderer> renderer;
  std::unique_ptr<platform::GlFramebuffer> target;
  std::string failure;  // why no context could be made
};

inline Offscreen& SharedOffscreen() {
  static Offscreen offscreen = [] {
    Offscreen made;
    try {
      made.context = std::make_unique<platform::EglOffscreenContext>();
      made.renderer = std::make_unique<platform::GlRenderer>();
      made.target = std::make_unique<platform::GlFramebuffer>(kOffscreenWidth, kOffscreenHeight);
    } catch (const std::exception& error) {
      made.failure = error.what();
    }
    return made;
  }();
  return offscreen;
}

}  // namespace bench_support
