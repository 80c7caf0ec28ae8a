#pragma once

#include "platform/physics/components/collider.h"

namespace platform {

// A hexagonal prism with flat sides facing ±x and points toward ±z. With a radius of 0 it takes
// its size from the object's mesh bounds (width across the flats = bounds x, height = bounds y).
class HexPrismCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "HexPrismCollider";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;
  Shape LocalShape() const override;

  float radius = 0.0f;  // centre to a point
  float height = 0.0f;
};

}  // namespace platform
