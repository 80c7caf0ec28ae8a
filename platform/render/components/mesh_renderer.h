#pragma once

#include <memory>
#include <vector>

#include "platform/assets/field_visitor.h"
#include "platform/render/components/material_asset.h"
#include "platform/scene/component.h"

namespace platform {

// Draws the object's mesh with one material per slot.
class MeshRenderer : public Component {
 public:
  static constexpr const char* kTypeName = "MeshRenderer";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;

  std::vector<AssetRef<MaterialAsset>> materials;
  bool visible = true;

  // The first slot's material, made private to this renderer on first use so edits (fades,
  // property animations) do not leak into the shared asset.
  MaterialAsset& OwnMaterial();
  // A material in a slot, or nullptr when the slot is empty or missing.
  MaterialAsset* SharedMaterial(size_t slot = 0) const;
  size_t SlotCount() const { return materials.size(); }

  // An empty materials list with this renderer's room, for a new renderer built in its place.
  std::vector<AssetRef<MaterialAsset>> TakeReusableStorage() {
    std::vector<AssetRef<MaterialAsset>> room = std::move(materials);
    room.clear();
    return room;
  }
  void GiveReusableStorage(std::vector<AssetRef<MaterialAsset>> room) { materials = std::move(room); }

 private:
  std::shared_ptr<MaterialAsset> owned_;
};

}  // namespace platform
