#include "framework/input/virtual_stick.h"

#include <algorithm>

#include "platform/input/input.h"

namespace framework {

using platform::Input;
using platform::Vec2;
using platform::Vec3;

void VirtualStick::TrackTouch(bool& down, Vec2& downPos, Vec2& delta, float radius) {
  const Vec2 pointer = Input::PointerPosition();
  const bool wasDown = down;
  if (wasDown) {
    if (Input::PointerUp()) {
      down = false;
      delta = Vec2(0.0f);
    } else if (Input::PointerHeld()) {
      delta = platform::math::ClampMagnitude(pointer - downPos, radius);
    }
  }
  // A press starts a touch at the pointer. When the same frame also ended the previous touch,
  // the press came after that release and counts only if the pointer is still down.
  if (!down && Input::PointerDown() && (!wasDown || Input::PointerHeld())) {
    down = true;
    downPos = pointer;
    delta = Vec2(0.0f);
    // Pressed and released within one frame (a tap): no touch stays in progress, otherwise the
    // next press would measure its offset from this tap's point.
    if (Input::PointerUp() && !Input::PointerHeld()) down = false;
  }
}

bool VirtualStick::SteerWithoutTouch(bool down, Vec2& delta, float radius) {
  if (down) return false;
  const Vec2 axis = Input::SteerAxis();
  delta = axis * radius;
  return axis.x != 0.0f || axis.y != 0.0f;
}

Vec2 VirtualStick::Shape(const Vec2& delta, float radius, const platform::AnimationCurve& curve) {
  // A non-positive radius would divide by zero; such a stick reads as centred.
  if (!(radius > 0.0f)) return Vec2(0.0f);
  const Vec2 stick = delta / radius;
  const float allowed = std::max(0.0f, curve.Evaluate(glm::length(stick)));
  return platform::math::ClampMagnitude(stick, allowed);
}

Vec2 VirtualStick::CameraRelative(const Vec2& stick, const Vec3& cameraForward) {
  return TurnedBy(stick, ViewOf(cameraForward));
}

platform::Quat VirtualStick::ViewOf(const Vec3& cameraForward) {
  return platform::math::LookRotation(cameraForward, platform::math::kUp);
}

Vec2 VirtualStick::TurnedBy(const Vec2& stick, const platform::Quat& view) {
  const Vec3 turned = view * Vec3(stick.x, stick.y, 0.0f);
  return Vec2(turned.x, turned.y);
}

}  // namespace framework
