#pragma once

#include "platform/physics/components/collider.h"

namespace platform {

// A vertical capsule (height includes both caps).
class CapsuleCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "CapsuleCollider";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;
  Shape LocalShape() const override;

  float radius = 0.5f;
  float height = 2.0f;
};

}  // namespace platform
