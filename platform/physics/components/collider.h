#pragma once

#include "platform/core/math.h"
#include "platform/physics/collider_id.h"
#include "platform/physics/shape.h"
#include "platform/scene/component.h"

namespace platform {

// A collision shape on a scene object. It follows its object's transform (including direct
// moves), takes the object's layer, and reports trigger overlaps to its object's components.
class Collider : public Component {
 public:
  void Fields(FieldVisitor& visitor) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  bool isTrigger = false;
  Vec3 center{0.0f};  // offset of the shape in the object's local space

  ColliderId Id() const { return id_; }
  // The shape in the collider's local frame (scaled by the object's scale by the physics layer).
  virtual Shape LocalShape() const = 0;
  // Re-reads the fields (call after changing a size at run time).
  void RefreshShape();

 protected:
  friend class PhysicsScene;
  ColliderId id_{};
};

}  // namespace platform
