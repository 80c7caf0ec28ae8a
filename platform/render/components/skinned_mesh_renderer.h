#pragma once

#include <vector>

#include "platform/render/components/mesh_renderer.h"

namespace platform {

// A renderer whose mesh has blend shapes, weighted 0..100 each.
class SkinnedMeshRenderer : public MeshRenderer {
 public:
  static constexpr const char* kTypeName = "SkinnedMeshRenderer";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;

  // Out-of-range indices read 0 and ignore writes (as a mesh without that shape would).
  float GetBlendShapeWeight(int index) const;
  void SetBlendShapeWeight(int index, float weight);

  std::vector<float> blendShapeWeights;
};

}  // namespace platform
