#pragma once

#include "platform/core/math.h"

namespace framework {

// The look rotation of a camera's forward direction, kept between calls. Cameras mostly hold
// their direction for a whole match, so turning a stick into their view costs a comparison
// instead of building the rotation again every frame. The result is exactly
// VirtualStick::CameraRelative's.
class CameraView {
 public:
  // The stick turned into the view of a camera looking along `cameraForward`.
  platform::Vec2 Turn(const platform::Vec2& stick, const platform::Vec3& cameraForward);

 private:
  const platform::Quat& ViewAlong(const platform::Vec3& cameraForward);

  bool known_ = false;
  platform::Vec3 forward_{0.0f};
  platform::Quat view_ = platform::math::Identity();
};

}  // namespace framework
