#pragma once

#include <vector>

#include "platform/assets/field_visitor.h"
#include "platform/render/components/material_asset.h"
#include "platform/scene/component.h"

namespace platform {

// Draws the object's mesh with one material per slot.
class MeshRenderer : public Component {
 public:
  ~MeshRenderer() override { ForgetOwnMaterial(); }

  static constexpr const char* kTypeName = "MeshRenderer";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;

  std::vector<AssetRef<MaterialAsset>> materials;
  bool visible = true;

  // The first slot's material, made private to this renderer on first use so edits (fades,
  // property animations) do not leak into the shared asset. The copy is marked as this
  // renderer's, so the renderer needs no pointer of its own to it.
  MaterialAsset& OwnMaterial();
  // A material in a slot, or nullptr when the slot is empty or missing.
  MaterialAsset* SharedMaterial(size_t slot = 0) const;
  size_t SlotCount() const { return materials.size(); }

  // An empty materials list with this renderer's room, for a new renderer built in its place.
  std::vector<AssetRef<MaterialAsset>> TakeReusableStorage() {
    ForgetOwnMaterial();
    std::vector<AssetRef<MaterialAsset>> room = std::move(materials);
    room.clear();
    return room;
  }
  void GiveReusableStorage(std::vector<AssetRef<MaterialAsset>> room) { materials = std::move(room); }

 private:
  // Unmarks this renderer's private copy: it may live on elsewhere after the renderer is gone,
  // and a later renderer at the same address must not take it for its own.
  void ForgetOwnMaterial();
};

}  // namespace platform
