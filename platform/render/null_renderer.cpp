/*
 * Validates meshes and keeps only their slot counts, then tallies each frame's instances against
 * them; a mesh must be added before the frame that is to count it.
 */
#include "platform/render/null_renderer.h"

#include "platform/render/render_frame.h"

namespace platform {

MeshId NullRenderer::AddMesh(const MeshData& mesh) {
  mesh.Validate();
  slotCounts_.push_back(mesh.SlotCount());
  return static_cast<MeshId>(slotCounts_.size() - 1);
}

void NullRenderer::Render(const RenderFrame& frame, const RenderTarget&) {
  stats_ = {};
  for (const MeshInstance& instance : frame.meshes) {
    if (instance.mesh >= slotCounts_.size()) {
      ++stats_.unknownMeshes;
      continue;
    }
    ++stats_.instancesDrawn;
  }
  ++frames_;
}

}  // namespace platform
