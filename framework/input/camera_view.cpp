#include "framework/input/camera_view.h"

#include <cstring>

#include "framework/input/virtual_stick.h"

namespace framework {

platform::Vec2 CameraView::Turn(const platform::Vec2& stick, const platform::Vec3& cameraForward) {
  return VirtualStick::TurnedBy(stick, ViewAlong(cameraForward));
}

const platform::Quat& CameraView::ViewAlong(const platform::Vec3& cameraForward) {
  // Compared bit for bit: -0 and +0 (or two NaNs) may build different rotations.
  if (!known_ || std::memcmp(&forward_, &cameraForward, sizeof forward_) != 0) {
    forward_ = cameraForward;
    view_ = VirtualStick::ViewOf(cameraForward);
    known_ = true;
  }
  return view_;
}

}  // namespace framework
