#pragma once

#include "platform/core/animation_curve.h"
#include "platform/core/math.h"

namespace framework {

// The steps of a virtual joystick shared by the input controller and the on-screen joystick:
// touch tracking, the response curve and the camera-relative orientation. Stateless; the callers
// own the state so each keeps its own fields.
class VirtualStick {
 public:
  // Follows the primary pointer for one frame. A touch starts at the press point with a zero
  // offset; while held the offset is the pointer's travel from there, at most `radius` long; the
  // release clears it. With no edge and no hold the offset stays. A tap (pressed and released
  // within one frame) leaves no touch in progress.
  static void TrackTouch(bool& down, platform::Vec2& downPos, platform::Vec2& delta, float radius);

  // Steering without a touch: while no touch is in progress (`down` false) the offset is the
  // direction of the held steering keys and the game controller's stick (Input::SteerAxis)
  // times `radius`, zero when none steers. A touch in progress has the stick to itself. Returns
  // whether keys or the controller steer this frame.
  static bool SteerWithoutTouch(bool down, platform::Vec2& delta, float radius);

  // The stick value: `delta` / `radius`, no longer than the curve allows at that length (the
  // curve can only shorten the stick, never lengthen it).
  static platform::Vec2 Shape(const platform::Vec2& delta, float radius,
                              const platform::AnimationCurve& curve);

  // The stick turned into the view of a camera looking along `cameraForward` (world up kept as
  // up): the x and y of the look rotation applied to (stick.x, stick.y, 0).
  static platform::Vec2 CameraRelative(const platform::Vec2& stick,
                                       const platform::Vec3& cameraForward);
  // The two halves of CameraRelative: the view of a camera looking along `cameraForward`, and
  // the stick turned by a view. CameraView keeps the first between frames.
  static platform::Quat ViewOf(const platform::Vec3& cameraForward);
  static platform::Vec2 TurnedBy(const platform::Vec2& stick, const platform::Quat& view);
};

}  // namespace framework
