#include "platform/render/components/dressing_piece.h"

#include <algorithm>

namespace platform {

void DressingPiece::SetSlotCount(size_t count) {
  const size_t kept = std::min(count, kMaxSlots);
  for (size_t slot = kept; slot < slotCount; ++slot) materials[slot] = AssetRef<MaterialAsset>();
  slotCount = static_cast<uint8_t>(kept);
}

Mat4 DressingPiece::LocalMatrix() const {
  // The same product a transform at position zero and scale one makes (signed zeros included).
  return glm::translate(Mat4(1.0f), Vec3(0.0f)) * glm::mat4_cast(localRotation) * glm::scale(Mat4(1.0f), Vec3(1.0f));
}

}  // namespace platform
