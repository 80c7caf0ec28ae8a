/*
 * Keeps a slot count per mesh and tallies each frame's known and unknown instances. A mesh id is
 * an index into that list, so the constructor enters the built-ins before AddMesh appends.
 */
#include "platform/render/null_renderer.h"

#include <iterator>

#include "platform/render/render_frame.h"

namespace platform {

NullRenderer::NullRenderer() {
  // Only slot counts matter here, so the built-ins are not generated.
  static constexpr int kBuiltinSlots[] = {1, 3, 1, 3, 1, 1, 2, 1, 1, 1};
  static_assert(std::size(kBuiltinSlots) == static_cast<size_t>(BuiltinMesh::Count));
  slotCounts_.assign(std::begin(kBuiltinSlots), std::end(kBuiltinSlots));
}

MeshId NullRenderer::AddMesh(const MeshData& mesh) {
  // A throw here leaves the list untouched, so a rejected mesh uses up no id.
  mesh.Validate();
  slotCounts_.push_back(mesh.SlotCount());
  return static_cast<MeshId>(slotCounts_.size() - 1);
}

void NullRenderer::Render(const RenderFrame& frame, const RenderTarget&) {
  // Statistics cover one frame; frames_ keeps counting.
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
