/*
 * Lists the renderer's fields and hands out slot materials, either as they are or, for the first
 * slot, as a private copy.
 */
#include "platform/render/components/mesh_renderer.h"

namespace platform {

void MeshRenderer::Fields(FieldVisitor& visitor) {
  Field(visitor, "materials", materials);
  Field(visitor, "visible", visible);
}

MaterialAsset& MeshRenderer::OwnMaterial() {
  if (materials.empty()) materials.emplace_back();
  // Putting another material in slot 0 breaks this match, so the next call copies the new one.
  if (!owned_ || materials[0].Shared() != owned_) {
    owned_ = materials[0] ? std::make_shared<MaterialAsset>(*materials[0]) : std::make_shared<MaterialAsset>();
    materials[0].Reset(owned_);
  }
  return *materials[0];
}

MaterialAsset* MeshRenderer::SharedMaterial(size_t slot) const {
  return slot < materials.size() ? materials[slot].Get() : nullptr;
}

}  // namespace platform
