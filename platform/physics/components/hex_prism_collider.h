#pragma once

#include "platform/physics/components/collider.h"

namespace platform {

// A hexagonal prism with flat sides facing ±x and points toward ±z, sized by its width across the
// flats or, when that is 0, by its radius; `height` is along y.
class HexPrismCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "HexPrismCollider";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;
  Shape LocalShape() const override;

  static constexpr float kMaxWidth = 1000.0f;

  float width = 0.0f;   // across the flats along x; when set, it sizes the prism instead of radius
  float radius = 0.0f;  // centre to a point
  float height = 0.0f;
};

}  // namespace platform
