#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "framework/foundation/scene_object_event.h"
#include "framework/foundation/singleton_component.h"
#include "framework/input/camera_view.h"
#include "framework/input/input_type.h"
#include "platform/core/animation_curve.h"
#include "platform/core/math.h"
#include "platform/scene/event.h"
#include "platform/scene/ref.h"

namespace platform {
class Camera;
}

namespace framework {

// Turns the primary pointer into tap, hold, virtual joystick, swerve and drag input. Nothing runs
// by itself: each form advances by one frame when a caller asks for it, so ask once per frame.
class InputController : public SingletonComponent<InputController> {
 public:
  enum class SwerveDirection { Horizontal = 0, Vertical = 1 };

  static constexpr const char* kTypeName = "InputController";

  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;

  // Computes the form named by `type` and converts it to T: identity for the form's own type,
  // numeric conversion between bool, integers and floats (true reads 1). Swipe, and values outside
  // the enumeration, give T's default. Throws std::bad_cast when the value cannot become a T.
  template <typename T>
  T GetInput(InputType type);

  // The primary pointer was pressed this frame.
  bool TapInput() const;
  // The primary pointer is held.
  bool HoldInput() const;
  // Advances the camera-relative joystick by one frame and returns the smoothed stick.
  platform::Vec2 JoystickInput();
  // Advances the swerve by one frame and returns the accumulated value.
  float SwerveInput();
  // Advances dragging by one frame; true while an object is held.
  bool DragInput();
  // Ends a drag from outside (raises onDragEnded).
  void ReleaseDrag();
  // The dragged object, or nullptr when nothing (alive) is held.
  platform::SceneObject* GetDragObject() const { return movingObject.Live(); }

  platform::Vec2 RawInput() const { return rawInput; }
  float Horizontal() const { return movement.x; }
  float Vertical() const { return movement.y; }
  float SwerveValue() const { return swerveValue; }

  // Editor-set fields.
  SwerveDirection swerveDirection = SwerveDirection::Horizontal;
  platform::Vec2 swerveBounds{0.0f};  // x = lowest, y = highest swerve value
  float sensitivity = 0.0f;           // swerve change per screen width of travel
  uint32_t draggable = 0;             // layer mask of draggable objects
  float radius = 500.0f;              // joystick radius, pixels
  float smoothing = 0.9f;             // joystick smoothing time, seconds
  // Stick length in, longest allowed stick out; the default leaves the stick as it is.
  platform::AnimationCurve curve = platform::AnimationCurve::Constant(1.0f);
  platform::Vec3 dragOffset{0.0f};  // added to the grab offset

  // Raised by code-attached listeners only (not editor fields).
  platform::Event<> onSwerveEnded;
  SceneObjectEvent onDrag;  // with the grabbed object, before it first moves
  platform::Event<> onDragEnded;

 private:
  // Adds the pointer's travel since the previous sample, in screen widths, to the swerve value.
  float CalculateSwerveVariation();
  void EndSwerveTouch();
  static platform::Camera& MainCamera();

  template <typename T, typename V>
  static T ConvertInput(V value);

  // Swerve state.
  platform::Vec3 beginMouseInputPos{0.0f};
  float mousePositionDiff = 0.0f;
  float swerveValue = 0.0f;
  // Joystick state.
  platform::Vec2 downPos{0.0f};
  platform::Vec2 delta{0.0f};
  platform::Vec2 rawInput{0.0f};
  platform::Vec2 movement{0.0f};
  platform::Vec2 velocity{0.0f};
  CameraView view_;
  bool pressed = false;  // a joystick or swerve touch is in progress (one flag for both)
  // Drag state.
  platform::Ref<platform::SceneObject> movingObject;
  bool holdingSomething = false;
  platform::Vec3 offset{0.0f};
  platform::Vec3 screenPoint{0.0f};
};

template <typename T, typename V>
T InputController::ConvertInput(V value) {
  if constexpr (std::is_same_v<T, V>) {
    return value;
  } else if constexpr (std::is_same_v<T, bool> && std::is_arithmetic_v<V>) {
    return value != V{};
  } else if constexpr (std::is_integral_v<T> && std::is_floating_point_v<V>) {
    // Numeric conversion rounds to the nearest integer (halves to even).
    return static_cast<T>(std::nearbyint(value));
  } else if constexpr (std::is_arithmetic_v<T> && std::is_arithmetic_v<V>) {
    return static_cast<T>(value);
  } else {
    throw std::bad_cast();
  }
}

template <typename T>
T InputController::GetInput(InputType type) {
  switch (type) {
    case InputType::Tap:
      return ConvertInput<T>(TapInput());
    case InputType::Joystick:
      return ConvertInput<T>(JoystickInput());
    case InputType::Swerve:
      return ConvertInput<T>(SwerveInput());
    case InputType::Hold:
      return ConvertInput<T>(HoldInput());
    case InputType::Drag:
      return ConvertInput<T>(DragInput());
    case InputType::Swipe:
      break;
  }
  return T{};
}

}  // namespace framework
