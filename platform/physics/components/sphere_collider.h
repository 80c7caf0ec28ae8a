/*
 * A collider kind that adds one setting of its own, a radius starting at 0.5, to the shared
 * Collider.
 */
#pragma once

#include "platform/physics/components/collider.h"

namespace platform {

class SphereCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "SphereCollider";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;
  Shape LocalShape() const override;

  float radius = 0.5f;
};

}  // namespace platform
