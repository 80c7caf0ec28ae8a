#pragma once

#include <limits>

#include "platform/scene/component.h"

namespace platform {

// A soft round shadow on whatever lies below this object (the ground, or the sea where there
// is nothing): full darkness and `radius` when touching it, fading and widening with height,
// gone at `fadeHeight`.
class BlobShadow : public Component {
 public:
  // The ground is looked for at most this far below the object.
  static constexpr float kReach = 30.0f;

  static constexpr const char* kTypeName = "BlobShadow";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;

  float radius = 0.45f;      // world units at the ground
  float darkness = 0.55f;    // 0 .. 1 at the ground
  float fadeHeight = 6.0f;   // world units above the ground where it is gone
  float heightOffset = 0.0f; // where the object's bottom sits relative to its position
  // World height of the ground below, kept up to date every frame by the game (drawing casts no
  // rays); -infinity when there is none, so the shadow falls on the sea (runtime).
  float groundHeight = -std::numeric_limits<float>::infinity();
};

}  // namespace platform
