/*
 * Declares a collider whose shape, type name and visited fields centre on one radius, 0.5 by
 * default.
 */
#pragma once

#include "platform/physics/components/collider.h"

namespace platform {

class SphereCollider : public Collider {
 public:
  const char* TypeName() const override { return "SphereCollider"; }
  void Fields(FieldVisitor& visitor) override;
  Shape LocalShape() const override;

  float radius = 0.5f;
};

}  // namespace platform
