#pragma once

#include <vector>

#include "platform/render/renderer.h"

namespace platform {

// The renderer of headless runs: accepts meshes and frames and draws nothing. Its statistics
// count what a drawing back end would have been given.
class NullRenderer : public Renderer {
 public:
  std::string_view Name() const override { return "none"; }
  MeshId AddMesh(const MeshData& mesh) override;
  void Render(const RenderFrame& frame, const RenderTarget& target) override;
  const RenderStats& LastFrameStats() const override { return stats_; }
  int FramesRendered() const { return frames_; }
  // Material slots of a registered mesh, 0 for an unknown id.
  int SlotCount(MeshId mesh) const {
    return mesh < slotCounts_.size() ? slotCounts_[mesh] : 0;
  }

 private:
  std::vector<int> slotCounts_;
  RenderStats stats_;
  int frames_ = 0;
};

}  // namespace platform
