#pragma once

#include "platform/physics/components/collider.h"

namespace platform {

// An oriented box; any size may be 0 (the board's walls are zero-thick).
class BoxCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "BoxCollider";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;
  Shape LocalShape() const override;

  Vec3 size{1.0f};
};

}  // namespace platform
