/*
 * Gives a renderer its own editable copy of its first material, using the owner mark on the
 * material to tell private from shared.
 */
#include "platform/render/components/mesh_renderer.h"

#include <memory>

namespace platform {

void MeshRenderer::Fields(FieldVisitor& visitor) {
  Field(visitor, "materials", materials);
  Field(visitor, "visible", visible);
}

MaterialAsset& MeshRenderer::OwnMaterial() {
  if (materials.empty()) materials.emplace_back();
  // Copies a shared material or one marked for another renderer; an empty slot gets a default one.
  if (!materials[0] || materials[0]->PrivateTo() != this) {
    auto copy = materials[0] ? std::make_shared<MaterialAsset>(*materials[0]) : std::make_shared<MaterialAsset>();
    copy->MarkPrivateTo(this);
    materials[0].Reset(std::move(copy));
  }
  return *materials[0];
}

void MeshRenderer::ForgetOwnMaterial() {
  if (!materials.empty() && materials[0] && materials[0]->PrivateTo() == this) materials[0]->MarkPrivateTo(nullptr);
}

MaterialAsset* MeshRenderer::SharedMaterial(size_t slot) const {
  return slot < materials.size() ? materials[slot].Get() : nullptr;
}

}  // namespace platform
