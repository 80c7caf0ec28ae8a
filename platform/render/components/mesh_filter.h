#pragma once

#include "platform/core/math.h"
#include "platform/render/components/mesh_name.h"
#include "platform/scene/component.h"

namespace platform {

// Axis-aligned box in the mesh's own space.
struct Bounds {
  Vec3 center{0.0f};
  Vec3 size{0.0f};
  Vec3 Extents() const { return size * 0.5f; }
};

// Which generated mesh an object shows, and that mesh's bounds.
class MeshFilter : public Component {
 public:
  static constexpr const char* kTypeName = "MeshFilter";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;

  MeshName mesh;     // name of a mesh in the scene view's MeshLibrary
  Bounds bounds;     // local bounds of that mesh (editor-set so headless runs need no mesh data)
};

}  // namespace platform
