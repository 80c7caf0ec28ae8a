#pragma once

// One offscreen GL target shared by the render benchmarks (made once per process). Its renderer
// holds the game's meshes, with the ids of game::GameMesh.
#include <exception>
#include <memory>
#include <string>

#include "game/presentation/game_meshes.h"
#include "platform/render/gl/egl_offscreen_context.h"
#include "platform/render/gl/gl_framebuffer.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/mesh_library.h"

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
      platform::MeshLibrary meshes;
      game::GameMeshes::Register(meshes);
      meshes.UploadTo(*made.renderer);
      made.target = std::make_unique<platform::GlFramebuffer>(kOffscreenWidth, kOffscreenHeight);
    } catch (const std::exception& error) {
      made.failure = error.what();
    }
    return made;
  }();
  return offscreen;
}

}  // namespace bench_support
