#pragma once

#include "framework/foundation/singleton_component.h"
#include "platform/assets/field_visitor.h"
#include "platform/core/math.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"

namespace game {

// Keeps the camera at the offset from the followed point that it had at its first activation,
// easing each axis there with critically damped smoothing of its own; any axis can be frozen.
// Moves the position only, after all frame ticks.
class CameraFollow : public framework::SingletonComponent<CameraFollow> {
 public:
  static constexpr const char* kTypeName = "CameraFollow";
  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;
  void OnStart() override;
  void OnLateFrame() override;

  // Per-axis sources of the followed point.
  void SetTargets(platform::Transform* x, platform::Transform* y, platform::Transform* z);
  // The smoothing rate state of each axis.
  const platform::Vec3& Velocity() const { return velocity; }

  // Editor-set.
  bool targetByAxis = false;  // follow targetX/Y/Z instead of target (target must still be set)
  platform::Ref<platform::Transform> target;  // the player's root; set by the match at start
  platform::Ref<platform::Transform> targetX;
  platform::Ref<platform::Transform> targetY;
  platform::Ref<platform::Transform> targetZ;
  platform::Vec3 smoothTime{0.0f};  // seconds, per axis
  bool freezeX = false;
  bool freezeY = false;
  bool freezeZ = false;
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  float offsetZ = 0.0f;
  bool overrideStart = false;  // keep the editor's initialDifference
  platform::Vec3 initialDifference{0.0f};  // camera minus followed point

 private:
  // The followed coordinate on `axis`, or nullptr when that source is missing.
  const platform::Transform* Source(int axis) const;

  platform::Vec3 velocity{0.0f};
};

}  // namespace game
