/*
 * Samples the primary pointer once per call and carries the state of each gesture from one call to
 * the next. The joystick and swerve paths turn pointer travel into values that last between
 * touches, while the drag path picks an object by raycast and moves it in the camera's view.
 * Joystick and drag calls need a main camera even when nothing is pressed. Events are raised
 * synchronously from inside these calls.
 */
#include "framework/input/input_controller.h"

#include <algorithm>
#include <stdexcept>

#include "framework/input/virtual_stick.h"
#include "platform/assets/field_visitor.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/components/physics.h"
#include "platform/render/components/camera.h"
#include "platform/scene/scene_object.h"

namespace platform {
// The names and numbers here must stay in step with the enumerators in the header, and the count
// with the array.
template <>
struct EnumTraits<framework::InputController::SwerveDirection> {
  static EnumInfo Info() {
    static const EnumEntry entries[] = {{"Horizontal", 0}, {"Vertical", 1}};
    return {entries, 2};
  }
};
}  // namespace platform

namespace framework {

using platform::Input;
using platform::Vec2;
using platform::Vec3;

namespace {
constexpr float kDragRayLength = 100.0f;
}  // namespace

void InputController::Fields(platform::FieldVisitor& visitor) {
  using platform::Field;
  Field(visitor, "swerveDirection", swerveDirection);
  Field(visitor, "swerveBounds", swerveBounds);
  Field(visitor, "sensitivity", sensitivity);
  // Files hold the mask as a signed 32-bit number; the bits are the same.
  int32_t mask = static_cast<int32_t>(draggable);
  // The visitor works on the signed copy, and copying it back afterwards lets a loaded value take
  // effect. A mask with only bit 31 set passes through as -2147483648.
  Field(visitor, "draggable", mask);
  draggable = static_cast<uint32_t>(mask);
  Field(visitor, "radius", radius);
  Field(visitor, "smoothing", smoothing);
  Field(visitor, "curve", curve);
}

bool InputController::TapInput() const { return Input::PointerDown(); }

bool InputController::HoldInput() const { return Input::PointerHeld(); }

platform::Camera& InputController::MainCamera() {
  platform::Camera* camera = platform::Camera::Main();
  if (!camera) throw std::runtime_error("InputController needs a main camera");
  return *camera;
}

// Touch tracking must come first, since the later steps shape the delta it leaves. rawInput stays
// in stick space; only the smoothed movement is turned to the camera. velocity is SmoothDamp's
// memory between frames.
Vec2 InputController::JoystickInput() {
  const platform::Camera& camera = MainCamera();
  VirtualStick::TrackTouch(pressed, downPos, delta, radius);
  VirtualStick::SteerWithoutTouch(pressed, delta, radius);
  rawInput = VirtualStick::Shape(delta, radius, curve);
  const Vec2 target = view_.Turn(rawInput, camera.GetTransform().Forward());
  movement = platform::math::SmoothDamp(movement, target, velocity, smoothing,
                                        platform::Time::DeltaTime());
  return movement;
}

// One branch at most runs per call: the press only records a start point, held frames add travel,
// and the release adds none. swerveValue is not reset, so the next touch continues from it.
float InputController::SwerveInput() {
  const Vec2 pointer = Input::PointerPosition();
  if (Input::PointerDown() && !pressed) {
    pressed = true;
    beginMouseInputPos = Vec3(pointer, 0.0f);
    // A tap (pressed and released within one frame) ends at once, so the next touch does not
    // measure its first sample from this tap's point.
    if (Input::PointerUp() && !Input::PointerHeld()) EndSwerveTouch();
  } else if (Input::PointerHeld() && pressed) {
    swerveValue = CalculateSwerveVariation();
  } else if (Input::PointerUp() && pressed) {
    EndSwerveTouch();
  }
  return swerveValue;
}

void InputController::EndSwerveTouch() {
  pressed = false;
  beginMouseInputPos = Vec3(0.0f);
  onSwerveEnded.Invoke();
}

float InputController::CalculateSwerveVariation() {
  const Vec2 pointer = Input::PointerPosition();
  // Both directions measure travel in screen widths.
  const float width = static_cast<float>(std::max(1, platform::Screen::Width()));
  const float travel = swerveDirection == SwerveDirection::Horizontal
                           ? pointer.x - beginMouseInputPos.x
                           : pointer.y - beginMouseInputPos.y;
  // With a width of 1000, 50 pixels of travel give 0.05, and a sensitivity of 2 adds 0.1 to the
  // swerve value.
  mousePositionDiff = travel / width;
  // Moving the start point makes each sample count only new travel. Travel beyond a bound is
  // dropped, so reversing direction takes effect at once.
  beginMouseInputPos = Vec3(pointer, 0.0f);
  swerveValue = platform::math::Clamp(swerveValue + mousePositionDiff * sensitivity, swerveBounds.x,
                                      swerveBounds.y);
  return swerveValue;
}

// The three checks are separate rather than else branches, so a single call can grab, move and
// release an object.
bool InputController::DragInput() {
  const platform::Camera& camera = MainCamera();
  const Vec2 pointer = Input::PointerPosition();
  if (Input::PointerDown() && !holdingSomething) {
    const platform::Ray ray = camera.ScreenPointToRay(pointer);
    platform::RaycastHit hit;
    if (platform::Physics::Raycast(ray.origin, ray.direction, hit, kDragRayLength, draggable) &&
        hit.transform) {
      platform::SceneObject& grabbed = hit.transform->GetSceneObject();
      holdingSomething = true;
      movingObject = platform::Ref<platform::SceneObject>(&grabbed);
      const Vec3 position = grabbed.GetTransform().Position();
      screenPoint = camera.WorldToScreenPoint(position);
      // Keeps the object from jumping to the finger: an object at x = 3 grabbed at x = 2.8 gets an
      // offset of 0.2, plus dragOffset.
      offset = position - camera.ScreenToWorldPoint(Vec3(pointer, screenPoint.z)) + dragOffset;
      // The drag state is complete before listeners run, so one that calls ReleaseDrag ends the
      // drag before the move below.
      onDrag.Invoke(&grabbed);
    }
  }
  // If the object is destroyed while held, moving stops but the drag still counts as held until
  // release.
  if (Input::PointerHeld() && holdingSomething) {
    // The object keeps its depth from the camera at the grab and its offset from the finger.
    if (platform::SceneObject* held = movingObject.Live()) {
      held->GetTransform().SetPosition(camera.ScreenToWorldPoint(Vec3(pointer, screenPoint.z)) +
                                       offset);
    }
  }
  if (Input::PointerUp() && holdingSomething) ReleaseDrag();
  return holdingSomething;
}

// Clears the state before raising the event, so listeners already see no held object. The event is
// raised even when nothing was held.
void InputController::ReleaseDrag() {
  movingObject = nullptr;
  holdingSomething = false;
  onDragEnded.Invoke();
}

}  // namespace framework
