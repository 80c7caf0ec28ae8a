#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/assets/field_visitor.h"
#include "platform/core/math.h"
#include "platform/render/components/material_asset.h"
#include "platform/render/components/mesh_name.h"

namespace platform {

// One extra mesh an object shows at its own place, turned by a rotation of its own, with up to
// three material slots held in place. It stands for a child object with a transform, a filter
// and a renderer, which cost a big board over a kilobyte per tile for a tuft of grass.
struct DressingPiece {
  static constexpr size_t kMaxSlots = 3;

  MeshName mesh;
  Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::array<AssetRef<MaterialAsset>, kMaxSlots> materials;
  uint8_t slotCount = 0;
  bool visible = true;

  std::span<const AssetRef<MaterialAsset>> Slots() const { return {materials.data(), slotCount}; }
  // Gives the piece `count` slots (at most kMaxSlots); new slots are empty.
  void SetSlotCount(size_t count);
  // The piece's matrix in its object's space, built the way a child transform at the object's
  // origin builds its local matrix, so a piece draws exactly where such a child would.
  Mat4 LocalMatrix() const;
};

}  // namespace platform
