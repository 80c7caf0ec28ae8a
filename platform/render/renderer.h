#pragma once

#include <cstdint>
#include <string_view>

#include "platform/render/mesh_data.h"

namespace platform {

struct RenderFrame;

// Where a frame is drawn: a framebuffer of the current context (0 = the window) and its size in
// pixels. The framebuffer needs depth and 8 stencil bits (the highlight outline); for an SDL
// window ask for SDL_GL_DEPTH_SIZE 24 and SDL_GL_STENCIL_SIZE 8 with a 3.3 core context.
struct RenderTarget {
  uint32_t framebuffer = 0;
  int width = 0;
  int height = 0;
};

struct RenderStats {
  int drawCalls = 0;
  int instancesDrawn = 0;  // mesh instances after culling (each slot drawn counts once)
  int instancesCulled = 0;
  int unknownMeshes = 0;  // instances naming a mesh the renderer does not hold (skipped)
  int fogPlaneBatches = 0;  // lit batches drawn with the program that shows the fog planes
  int particles = 0;
  int uiVertices = 0;
  long long triangles = 0;
};

// Draws RenderFrames. A renderer starts without meshes; AddMesh registers them with dense ids
// (MeshLibrary::UploadTo hands it a whole library).
class Renderer {
 public:
  virtual ~Renderer() = default;

  virtual std::string_view Name() const = 0;
  // Registers a mesh and returns its id. Throws std::invalid_argument for a malformed mesh.
  virtual MeshId AddMesh(const MeshData& mesh) = 0;
  virtual void Render(const RenderFrame& frame, const RenderTarget& target) = 0;
  virtual const RenderStats& LastFrameStats() const = 0;
};

}  // namespace platform
