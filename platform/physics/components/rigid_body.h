#pragma once

#include "platform/core/math.h"
#include "platform/physics/collider_id.h"
#include "platform/scene/component.h"

namespace platform {

// Makes the collider on the same object a dynamic body: velocity integration with an optional
// gravity, resolved against static colliders. The owner may also place the object directly.
class RigidBody : public Component {
 public:
  static constexpr const char* kTypeName = "RigidBody";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  bool UseGravity() const { return useGravity; }
  void SetUseGravity(bool use);
  Vec3 Velocity() const;
  void SetVelocity(const Vec3& velocity);

  bool useGravity = true;
  bool isKinematic = false;

 private:
  // The gravity switch the world's body was last given, while it has one: setting the same
  // again (opponents do every step) needs no look-up.
  bool worldGravityKnown_ = false;
  bool worldGravity_ = false;
};

}  // namespace platform
